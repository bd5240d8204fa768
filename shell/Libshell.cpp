#include "shell/Libshell.h"

#include <sys/stat.h>

#include <cstdio>
#include <exception>

#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/Stream.h"

namespace qv::shell {

JavaText readJavaText(JNIEnv* env, jstring s) {
    JavaText t;
    if (s == nullptr) return t;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) {
        env->ExceptionClear();
        t.ok = false;
        return t;
    }
    try {
        t.raw = chars;
    } catch (...) {
        env->ReleaseStringUTFChars(s, chars);
        throw;
    }
    env->ReleaseStringUTFChars(s, chars);
    t.text = platform::modifiedUtf8ToCp1252(t.raw);
    return t;
}

std::optional<std::string> findSettingsFile(std::string_view name) {
    for (const char* folder : {"./dll", "."})
        if (std::optional<std::string> path = platform::findFile(folder, name)) return path;
    return std::nullopt;
}

bool writePrivateFile(const std::string& path, std::string_view bytes) {
    try {
        platform::removeFile(path);
        platform::FileStream file(path, platform::FileStream::Mode::Create, 0600);
        // A file that could not be removed keeps its mode on truncation.
        ::chmod(path.c_str(), 0600);
        if (!bytes.empty()) file.write(bytes.data(), bytes.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void traceLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

const char* testingText(bool testing) {
    return testing ? "Testing is true" : "Testing is false";
}

} // namespace qv::shell
