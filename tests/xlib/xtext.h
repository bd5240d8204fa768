#pragma once
// Readable notation for list and map texts in test tables: ( ) < > | : stand for
// mapBegin, mapEnd, vectorBegin, vectorEnd, itemSep and keySep. "{" and "[" are the
// parsers' alternative openers and stay as they are.
#include <string>
#include <string_view>

#include "xlib/Xmask.h"

inline std::string sep(std::string_view notation) {
    std::string out(notation);
    for (char& c : out) {
        switch (c) {
        case '(':
            c = mapBegin[0];
            break;
        case ')':
            c = mapEnd[0];
            break;
        case '<':
            c = vectorBegin[0];
            break;
        case '>':
            c = vectorEnd[0];
            break;
        case '|':
            c = itemSep[0];
            break;
        case ':':
            c = keySep[0];
            break;
        default:
            break;
        }
    }
    return out;
}
