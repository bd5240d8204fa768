#include "letters/engine/Strtoken.h"

StrToken::StrToken(const std::string& t, char sep, bool skip) {
    reset();
    text = t;
    separator = sep;
    skipRuns = skip;
    split();
}

void StrToken::reset() {
    text.clear();
    separator = ' ';
    cursor = 0;
    skipRuns = false;
    tokens.clear();
    starts.clear();
    ends.clear();
}

void StrToken::split() {
    const size_t len = text.size();
    if (len == 0) return;
    size_t i = 0;
    if (skipRuns) {
        while (i < len && text[i] == separator)
            ++i;
        if (i == len) {
            // Only separators: one empty token placed just past the text.
            tokens.add("");
            starts.push_back(static_cast<unsigned>(len));
            ends.push_back(static_cast<unsigned>(len - 1));
            cursor = 0;
            return;
        }
    }
    size_t tokenStart = i;
    while (i < len) {
        if (text[i] != separator) {
            ++i;
            continue;
        }
        tokens.add(text.substr(tokenStart, i - tokenStart));
        starts.push_back(static_cast<unsigned>(tokenStart));
        ends.push_back(static_cast<unsigned>(i == 0 ? 0 : i - 1));
        ++i;
        if (skipRuns) {
            while (i < len && text[i] == separator)
                ++i;
            if (i == len) {
                // A run that reaches the end leaves one empty token on the last character.
                tokens.add("");
                starts.push_back(static_cast<unsigned>(len - 1));
                ends.push_back(static_cast<unsigned>(len - 1));
                cursor = 0;
                return;
            }
        }
        tokenStart = i;
    }
    // The last token runs to the end; after a trailing separator it is empty and
    // starts just past the text.
    tokens.add(text.substr(tokenStart));
    starts.push_back(static_cast<unsigned>(tokenStart));
    ends.push_back(static_cast<unsigned>(len - 1));
    cursor = 0;
}

std::string StrToken::first() {
    cursor = 0;
    return next();
}

std::string StrToken::next() {
    if (cursor >= count()) return "";
    return tokens.items[cursor++];
}

std::string StrToken::token(int n) const {
    if (n < 0 || n >= count()) return "";
    return tokens.items[n];
}

unsigned StrToken::start(int n) const {
    return n < 0 || n >= count() ? 0 : starts[n];
}

unsigned StrToken::end(int n) const {
    return n < 0 || n >= count() ? 0 : ends[n];
}
