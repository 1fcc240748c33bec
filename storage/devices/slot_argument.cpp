/*
 * Splits a slot's word at its first ':' only, so "list:a:b" gives the kind "list" and the argument
 * "a:b".
 */
#include "storage/devices/slot_argument.h"

#include "storage/flash/slot_table.h"

#include <strings.h>

bool GetSlotArgument(u16 slot, std::string* argument, bool* isDrive) {
    char word[4096];
    int length = GetSlotWord(slot, word, sizeof word);
    // On this path neither output is touched.
    if (length < 0) return false;
    std::string w(word, size_t(length));
    size_t colon = w.find(':');
    std::string kind = colon == std::string::npos ? w : w.substr(0, colon);
    *argument = colon == std::string::npos ? std::string() : w.substr(colon + 1);
    if (isDrive) *isDrive = strcasecmp(kind.c_str(), "drive") == 0;
    return true;
}
