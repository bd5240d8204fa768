#pragma once
// Blowfish in the role of the cipher pack's component: one text in, one line of
// printable text out. Our own keying and framing (docs/service-host.md):
// key = the first 16 bytes of SHA-256 of the pass phrase, ECB blocks, padding of
// 1 to 8 bytes each holding the pad count, standard Base64 without line breaks.
#include <optional>
#include <string>
#include <string_view>

#include <nettle/blowfish.h>

namespace platform {

class Blowfish {
public:
    // False when the key derived from the pass phrase is one of Blowfish's weak keys;
    // the cipher then stays unkeyed and every operation fails.
    bool setPassPhrase(std::string_view passPhrase);
    bool keyed() const { return keyed_; }

    // Base64 of the padded, enciphered bytes; empty when the cipher is not keyed.
    std::string encryptString(std::string_view plain) const;
    // The plain text back; std::nullopt for text that is no Base64, a length that is
    // no whole number of blocks, a wrong padding or an unkeyed cipher.
    std::optional<std::string> decryptString(std::string_view text) const;

private:
    blowfish_ctx ctx_{};
    bool keyed_ = false;
};

} // namespace platform
