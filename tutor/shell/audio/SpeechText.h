#pragma once
// Splitting a text for speech: pieces end after a punctuation mark, so that the first piece is
// short and reading starts soon; very long runs without punctuation are cut at a fixed length.
#include <string>
#include <vector>

namespace kl::audio {

// utf8 in, UTF-8 pieces out; pieces of only blanks are dropped, punctuation stays with its piece.
std::vector<std::string> splitForSpeech(const std::string &utf8, int maxChars = 60);

} // namespace kl::audio
