#pragma once
// Object strings: a class tag "<>Name<>" at the very start of the text, then a map
// text whose values are texts, list texts, map texts or nested object strings.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "xlib/Xmap.h"
#include "xlib/Xvector.h"

namespace qv::reports {

class ObjectString {
public:
    // True when the text begins with the tag exactly (case counts; a shorter text never does).
    static bool hasTag(std::string_view text, std::string_view tag);
    // The map text after the tag, parsed; empty when it is no map text.
    static XMap body(std::string_view text, std::string_view tag);
    // The start of a table parser: false for "null" (no object) and for a text with
    // another class tag, which is reported on standard output and in the mini log
    // (never by a dialog: a service may have no one to answer it); otherwise the body.
    static bool tableBody(const std::string& text, std::string_view tag, XMap& body);
    // The line that reports a text with another class tag: article ("a" or "an"), the
    // tag, then the text's length and first bytes (never the whole data).
    static std::string wrongTagLine(std::string_view article, std::string_view tag, std::string_view text);

    // One member of a data class under the key its object string gives it: a text taken
    // as it stands, or a list or map text parsed (replacing what the member held). A data
    // class lists its members once, in one table of these, which the reader and the list
    // clearing both walk.
    template <class Data> struct Field {
        std::string_view key;
        std::string Data::*text = nullptr;
        XVector Data::*list = nullptr;
        XMap Data::*map = nullptr;
    };
    template <class Data> static constexpr Field<Data> text(std::string_view key, std::string Data::*member) {
        return {key, member, nullptr, nullptr};
    }
    template <class Data> static constexpr Field<Data> list(std::string_view key, XVector Data::*member) {
        return {key, nullptr, member, nullptr};
    }
    template <class Data> static constexpr Field<Data> map(std::string_view key, XMap Data::*member) {
        return {key, nullptr, nullptr, member};
    }

    // A derived data class's table: its base class's fields, then its own.
    template <class Derived, class Base>
    static std::vector<Field<Derived>> extend(std::span<const Field<Base>> base,
                                              std::initializer_list<Field<Derived>> own) {
        std::vector<Field<Derived>> all;
        for (const Field<Base>& f : base)
            all.push_back({f.key, f.text, f.list, f.map});
        all.insert(all.end(), own);
        return all;
    }

    // Reads a data class from its object string: each body value whose key names a field
    // goes into that member; keys that name none are ignored. A text without the tag
    // (also "null" and the empty text) changes nothing and is one data notice
    // (wrongTagLine with `article` and `shownTag`, the tag itself when empty). Returns
    // whether the tag was there.
    template <class Data, class Fields>
    static bool readObject(const std::string& text, std::string_view tag, std::string_view article,
                           Data& data, const Fields& fields, std::string_view shownTag = {}) {
        XMap body;
        if (!taggedBody(text, tag, article, shownTag.empty() ? tag : shownTag, body)) return false;
        for (const auto& [key, value] : body.entries)
            for (const Field<Data>& f : fields)
                if (key == f.key) {
                    if (f.text)
                        data.*f.text = value;
                    else if (f.list)
                        (data.*f.list).fromString(value);
                    else
                        (data.*f.map).fromString(value);
                }
        return true;
    }
    // Empties every list field.
    template <class Data, class Fields> static void clearLists(Data& data, const Fields& fields) {
        for (const Field<Data>& f : fields)
            if (f.list) (data.*f.list).clear();
    }

private:
    static bool taggedBody(const std::string& text, std::string_view tag, std::string_view article,
                           std::string_view shownTag, XMap& body);
};

} // namespace qv::reports
