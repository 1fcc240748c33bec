// Names of the temporary files made beside a whole-file image: the image's path, ".tmp."
// and six letters or digits (what mkostemp puts in place of "XXXXXX"). A process killed
// while it builds one leaves it behind; the image's next owner removes it. The ".tmp."
// keeps a user's own file beside the image ("Fishfinder.dat.backup") out of the pattern.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kTemporaryTemplate = ".tmp.XXXXXX";
inline constexpr size_t kTemporaryRandomLength = 6;

// The template a temporary of imagePath is made from.
inline std::string TemporaryTemplateFor(std::string_view imagePath) {
    return std::string(imagePath) + std::string(kTemporaryTemplate);
}

// True when name (a path, or a name in the image's folder when imageName is one too) is
// a temporary of imageName: exactly the image's name, ".tmp." and six letters or digits.
bool IsTemporaryNameOf(std::string_view imageName, std::string_view name);
