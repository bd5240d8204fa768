#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Clock.h"
#include "platform/vcl/LogSink.h"
#include "platform/vcl/Messages.h"

using namespace platform;

namespace {
struct Collect : LogSink {
    std::vector<std::string> lines;
    void line(std::string_view text) override { lines.emplace_back(text); }
};
struct Throwing : LogSink {
    void line(std::string_view) override { throw std::runtime_error("disk full"); }
};
} // namespace

TEST(VclRuntime, ClockCanBeFixedAndReleased) {
    DateTime fixed{2011, 6, 24, 17, 40, 5, 0};
    setClockForTests(fixed);
    EXPECT_EQ(now(), fixed);
    setClockForTests(std::nullopt);
    DateTime real = now();
    EXPECT_GE(real.year, 2020);
    EXPECT_TRUE(real.month >= 1 && real.month <= 12 && real.day >= 1 && real.day <= 31);
    EXPECT_TRUE(real.hour < 24 && real.minute < 60 && real.second < 60 && real.millisecond < 1000);
}

TEST(VclRuntime, ProcessMessagesHook) {
    processMessages(); // no hook: nothing happens
    int calls = 0;
    setProcessMessagesHook([&] { ++calls; });
    processMessages();
    processMessages();
    EXPECT_EQ(calls, 2);
    setProcessMessagesHook({});
    processMessages();
    EXPECT_EQ(calls, 2);
}

TEST(VclRuntime, MessageBoxGoesToStderrAndTheSink) {
    Collect sink;
    setMessageBoxSink(&sink);
    testing::internal::CaptureStderr();
    messageBox("Table data not found");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Table data not found\n");
    EXPECT_EQ(sink.lines, std::vector<std::string>{"Table data not found"});

    // A caller's line end, terminal escape or bell: one escaped line on the console; the
    // sink (the mini log, which escapes its own lines) gets the text as it is.
    const std::string font = "Font not found: \"Ari\x1B[31mal\x07x\nNext\r\", using \"DejaVu Sans\"";
    sink.lines.clear();
    testing::internal::CaptureStderr();
    messageBox(font);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Font not found: \"Ari\\x1B[31mal\\x07x\\nNext\\r\", using \"DejaVu Sans\"\n");
    EXPECT_EQ(sink.lines, std::vector<std::string>{font});

    Throwing bad;
    setMessageBoxSink(&bad);
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(messageBox("still shown"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "still shown\n");
    setMessageBoxSink(nullptr);
}

TEST(VclRuntime, DataExcerptNamesLengthAndAtMost40Bytes) {
    struct Case {
        std::string data, out;
    } cases[] = {
        {"", "0 bytes: \"\""},
        {"short", "5 bytes: \"short\""},
        {std::string(100, 'x'), "100 bytes: \"" + std::string(40, 'x') + "\"..."},
        {"\x1E\x1C"
         "a\x18"
         "b\"\\",
         "7 bytes: \"\\x1E\\x1Ca\\x18b\\\"\\\\\""},
        {"a\nb\tc\rd\x7F", "8 bytes: \"a\\nb\\tc\\rd\\x7F\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dataExcerpt(c.data), c.out);
}

// A name as a log line shows it: control bytes escaped, every other byte (a
// backslash and bytes above 127 too) as it is.
TEST(VclRuntime, EscapeControlCharsKeepsALogLineReadable) {
    EXPECT_EQ(escapeControlChars("nl\nx.pdf"), "nl\\nx.pdf");
    EXPECT_EQ(escapeControlChars(std::string("\x01\t\r\x1F\x7F\0", 6)), "\\x01\\t\\r\\x1F\\x7F\\x00");
    EXPECT_EQ(escapeControlChars("a\\b \"\xE9\x80.PDF"), "a\\b \"\xE9\x80.PDF");
}

// For a log that keeps only the bytes 32 to 127: every other byte escaped, and '\' too, so
// that the escaped text reads back as exactly the bytes it came from.
TEST(VclRuntime, EscapeToAsciiNamesEveryByte) {
    EXPECT_EQ(escapeToAscii("caf\xC3\xA9.PDF"), "caf\\xC3\\xA9.PDF");
    EXPECT_EQ(escapeToAscii(std::string("nl\n\x7F\0\x80\xFF", 7)), "nl\\n\\x7F\\x00\\x80\\xFF");
    // A name spelling an escape is not taken for the name it spells.
    EXPECT_EQ(escapeToAscii("caf\\xC3\\xA9.PDF"), "caf\\\\xC3\\\\xA9.PDF");
    EXPECT_EQ(escapeToAscii("plain ~\"!.PDF"), "plain ~\"!.PDF");
}
