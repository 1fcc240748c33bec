/*
 * Recognises the name of an image's temporary by its exact length, then the marker behind the
 * image's name, then the letters or digits at the end.
 */
#include "host/files/image_temporary.h"

namespace {

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool IsTemporaryNameOf(std::string_view imageName, std::string_view name) {
    if (imageName.empty() || name.size() != imageName.size() + kTemporaryTemplate.size())
        return false;
    // The template without its placeholders: 11 characters less 6 leave the 5 of ".tmp.".
    const std::string_view marker =
        kTemporaryTemplate.substr(0, kTemporaryTemplate.size() - kTemporaryRandomLength);
    if (name.substr(0, imageName.size()) != imageName ||
        name.substr(imageName.size(), marker.size()) != marker)
        return false;
    for (char c : name.substr(name.size() - kTemporaryRandomLength)) {
        if (!IsLetterOrDigit(c)) return false;
    }
    return true;
}
