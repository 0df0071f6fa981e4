#pragma once
// Puts the typing competition into the running tutor: the records window behind the options
// menu entry "※ 打字成绩" (made visible), a "竞赛设置" entry beside it that opens the settings
// window, and the records window at the end of each competition test of the article window.
namespace kl
{

// Call before startTutor(); the menu entries are added once the menu host exists.
void installCompetition();
// The menu steps alone (tests call it with a menu host of their own).
void installCompetitionMenu();

} // namespace kl
