#include "host/files/image_temporary.h"

namespace {

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool IsTemporaryNameOf(std::string_view imageName, std::string_view name) {
    if (imageName.empty() || name.size() != imageName.size() + kTemporaryTemplate.size())
        return false;
    if (name.substr(0, imageName.size()) != imageName || name[imageName.size()] != '.')
        return false;
    for (char c : name.substr(imageName.size() + 1)) {
        if (!IsLetterOrDigit(c)) return false;
    }
    return true;
}
