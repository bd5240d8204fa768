#pragma once
// A JNI environment with just the calls the reports library's JNI entry makes (a
// jstring is a std::string* whose bytes stand for what GetStringUTFChars gives), so
// tests drive that entry as the Java service would.
#include <jni.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" jbyteArray Java_com_ovrin_quorvane_services_QVReportsNative_dllPrintReport(JNIEnv*, jobject,
                                                                                      jstring, jstring,
                                                                                      jstring, jstring);

namespace qvtest {

struct FakeJni {
    static inline std::vector<char> array;
    static const char* getChars(JNIEnv*, jstring s, jboolean*) {
        return reinterpret_cast<std::string*>(s)->c_str();
    }
    static void releaseChars(JNIEnv*, jstring, const char*) {}
    static jbyteArray newArray(JNIEnv*, jsize n) {
        array.assign(size_t(n), '\0');
        return reinterpret_cast<jbyteArray>(&array);
    }
    static void setRegion(JNIEnv*, jbyteArray, jsize start, jsize n, const jbyte* bytes) {
        std::memcpy(array.data() + start, bytes, size_t(n));
    }
    static jboolean check(JNIEnv*) { return JNI_FALSE; }
    static void clear(JNIEnv*) {}

    // The bytes of the returned array.
    static std::string call(std::string type, std::string title, std::string file, std::string data) {
        static JNINativeInterface_ fns = [] {
            JNINativeInterface_ f{};
            f.GetStringUTFChars = getChars;
            f.ReleaseStringUTFChars = releaseChars;
            f.NewByteArray = newArray;
            f.SetByteArrayRegion = setRegion;
            f.ExceptionCheck = check;
            f.ExceptionClear = clear;
            return f;
        }();
        JNIEnv env{};
        env.functions = &fns;
        auto js = [](std::string& s) { return reinterpret_cast<jstring>(&s); };
        array.clear();
        Java_com_ovrin_quorvane_services_QVReportsNative_dllPrintReport(&env, nullptr, js(type), js(title),
                                                                        js(file), js(data));
        return std::string(array.begin(), array.end());
    }
};

} // namespace qvtest
