#pragma once
// StrToken: splits a text at a one-character separator once, when it is built, and
// hands out the tokens by number or one after the other, with the index of each
// token's first and last character in the text. The template commands split their
// parameters at "," with it; the amortisation table splits its column header and
// its numbered schedule lines at blanks, with runs of blanks counting as one.
#include <string>
#include <vector>

#include "xlib/Xvector.h"

class StrToken {
public:
    // skipRuns: leading separators are passed over and a run of separators ends
    // one token; otherwise every separator ends one (so two in a row give an empty
    // token between them).
    StrToken(const std::string& text, char separator = ' ', bool skipRuns = false);

    int count() const { return tokens.count(); }
    // Token 0, and the cursor moves past it.
    std::string first();
    // The token under the cursor, which then advances; past the last token the
    // empty text, and the cursor stays.
    std::string next();
    // Token n from 0; the empty text when n is not below the count.
    std::string token(int n) const;
    // Index of the first and the last character of token n; 0 when there is none.
    unsigned start(int n) const;
    unsigned end(int n) const;

private:
    void reset();
    void split();

    std::string text;
    char separator = ' ';
    int cursor = 0;
    XVector tokens;
    bool skipRuns = false;
    std::vector<unsigned> starts;
    std::vector<unsigned> ends;
};
