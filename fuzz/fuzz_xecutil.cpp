// The settings store's reader takes a file from disk: any bytes must give a loaded
// tree or a refusal with a reason, never a crash. Most inputs fail the checksum, so
// the first byte chooses how the rest becomes a file:
//   0: the bytes as they are;
//   1: the bytes as body lines under a header with matching marks and checksum;
//   2: the bytes as plain entry lines, enciphered and framed like a saved file.
// A tree that loads must save and load back unchanged. Every file is removed again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/cipher/Blowfish.h"
#include "service/Xecutil.h"

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// A header whose marks and checksum fit the given body lines.
std::string framed(const std::vector<std::string>& body) {
    uint16_t sum = 0;
    for (const std::string& l : body)
        for (char c : l)
            sum = static_cast<uint16_t>(sum + static_cast<int16_t>(static_cast<signed char>(c)));
    std::string header(XECUtil::kHeaderLength, XECUtil::kFiller);
    for (int i = 0; i < XECUtil::kHeaderLength - 2; ++i)
        header[i] = XECUtil::kAlphabet[i];
    header[XECUtil::kMarkerPos[0]] = XECUtil::kMarker[0];
    header[XECUtil::kMarkerPos[1]] = XECUtil::kMarker[1];
    for (int k = 0; k < 4; ++k)
        header[XECUtil::kChecksumPos[k]] = "0123456789ABCDEF"[(sum >> (12 - 4 * k)) & 0xF];
    std::string text = header + "\r\n";
    for (const std::string& l : body)
        text += l + "\r\n";
    return text;
}

bool sameTree(const XECUtil& a, const XECUtil& b) {
    if (a.tree().size() != b.tree().size()) return false;
    for (const auto& [user, sections] : a.tree()) {
        const auto u = b.tree().find(user);
        if (u == b.tree().end() || u->second.size() != sections.size()) return false;
        for (const auto& [section, map] : sections) {
            const auto s = u->second.find(section);
            if (s == u->second.end() || s->second.entries != map.entries) return false;
        }
    }
    return true;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_xecutil_" + std::to_string(::getpid()) + ".XEC";
    static const std::string copy = path + ".2";
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string file;
    switch (data[0] % 3) {
    case 0:
        file = rest;
        break;
    case 1:
        file = framed(splitLines(rest));
        break;
    default: {
        platform::Blowfish cipher;
        if (!cipher.setPassPhrase(XECUtil::kDefaultPassPhrase)) std::abort();
        std::vector<std::string> body;
        for (const std::string& plain : splitLines(rest))
            body.push_back(cipher.encryptString(plain));
        file = framed(body);
        break;
    }
    }

    XECUtil store(path, "<Default>");
    const bool loaded = writeFile(path, file) && store.load(path);
    std::remove(path.c_str());
    if (!loaded) {
        if (store.getLastError().empty()) std::abort();
        return 0;
    }
    // What loaded must survive a save and a second load unchanged.
    if (store.tree().empty()) return 0; // an empty store is not saved
    XECUtil again(copy, "<Default>");
    const bool saved = store.save(copy, true);
    const bool reloaded = saved && again.load(copy);
    std::remove(copy.c_str());
    std::remove((copy + ".tmp").c_str());
    if (!saved || !reloaded || !sameTree(store, again)) std::abort();
    return 0;
}
