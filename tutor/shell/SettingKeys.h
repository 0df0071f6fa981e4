#pragma once
// Every stored setting of the tutor, one place per section. The stored section and key names are
// the ones users' settings files already hold, so they never change; the constants name their role.
// Defaults stay with each reading site: two readers of one key may pass different ones.
#include <QString>

namespace kl {

struct SettingKey {
    const char *section;
    const char *name;
    QString sectionText() const { return QString::fromLatin1(section); }
    QString nameText() const { return QString::fromLatin1(name); }
};

namespace setting {

// "Startup": choices that outlive a window.
inline constexpr SettingKey kStartWindow{"Startup", "wbBackup"};     // menu-bar index last chosen
inline constexpr SettingKey kEdition{"Startup", "wboption"};         // "0" Wubi 86, "1" Wubi 98
inline constexpr SettingKey kMusicAutoStart{"Startup", "song"};      // "1": music starts with the program
inline constexpr SettingKey kLibraryArticle{"Startup", "textmenu"};  // index in the fifty-article menu
inline constexpr SettingKey kMarkBlink{"Startup", "wbtxit"};         // blink flag the radical hint window leaves
// "1": the input method offers hanzi outside GB2312 after all GB2312 candidates
inline constexpr SettingKey kImeFullCharacterSet{"Startup", "wbimefullset"};
inline constexpr SettingKey kCompetitionKind{"Startup", "Loadinoption1"};   // "0" timed, "1" fixed length
inline constexpr SettingKey kCompetitionKeypad{"Startup", "Loadincheck1"};  // "1": digits-only text
inline constexpr SettingKey kCompetitionPlayer{"Startup", "loadinT1"};
inline constexpr SettingKey kCompetitionCode{"Startup", "loadinT2"};        // six-digit text code
inline constexpr SettingKey kCompetitionMinutes{"Startup", "loadinT3"};
inline constexpr SettingKey kCompetitionCharacters{"Startup", "loadinT4"};

// "form2": the article window's source and page.
inline constexpr SettingKey kArticleSource{"form2", "bookname"};
inline constexpr SettingKey kArticlePage{"form2", "bookpage"};

// "downvarlo": the companion download.
inline constexpr SettingKey kDownloadUnfinished{"downvarlo", "dodown"}; // "do" while unfinished
inline constexpr SettingKey kDownloadAddressUrl{"downvarlo", "ipurl"};
inline constexpr SettingKey kDownloadListUrl{"downvarlo", "listurl"};

// The companion product's own store ("ostrel"), read only: its installation folder.
inline constexpr SettingKey kCompanionFolder{"Startup", "varlosoftpath"};

// "wblx" belongs to the Wubi practice window alone; its keys live with the lesson engine.

} // namespace setting
} // namespace kl
