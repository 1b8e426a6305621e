/*
 * Tests that incoming JSON is read under a depth limit, and that calls from the page and from the
 * invoker program are refused for size or nesting before their arguments are read. read_json takes
 * text and a depth limit and returns a value together with a fault. admit_call applies the same
 * limits and returns either the parsed call or an error, and the error names the command only when
 * the command's name was reached. The invoker cases run the real program through a shell with a
 * scratch profile, and each case's standard error goes to a file that the test reads back.
 */
#include "shell/bridge.h"
#include "shell/call_limits.h"
#include "support/json_reader.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Gives depth opening brackets followed by depth closing ones, so depth 3 yields "[[[]]]". Placed
// inside args, it adds one level for the args object: nested_arrays(31) makes 32 levels and is
// admitted, while 32 makes 33 and is refused.
std::string nested_arrays(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// Puts extra as the value of key x beside a valid name, so only the nesting or padding in extra
// decides the outcome.
std::string greet_message(std::string const& extra)
{
    return R"({"cmd":"greet","args":{"name":"a","x":)" + extra + "}}";
}

}

TEST(JsonReader, LoneSurrogatesAreKeptInWtf8AndPairsDecode)
{
    struct Case {
        char const* text;
        Json value;
    };
    Case const cases[] = {
        { R"("\ud800")", "\xED\xA0\x80" },
        { R"("a\uDBFFb\u00e9")", "a\xED\xAF\xBF" "b\xC3\xA9" },
        { R"("\udc00\ud800")", "\xED\xB0\x80\xED\xA0\x80" },
        { R"("\ud800\u0041\"")", "\xED\xA0\x80" "A\"" },
        { R"("\ud83d\ude00")", "\xF0\x9F\x98\x80" },
        // Keys too, each string in its own place among the others.
        { R"({"k":"\ud800","\udfff":["\\",["x\udc00"]]})",
            Json { { "k", "\xED\xA0\x80" }, { "\xED\xBF\xBF", Json::array({ "\\", Json::array({ "x\xED\xB0\x80" }) }) } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument is the depth limit. At 8 it sits well above the deepest case here
        // (an object holding two arrays), so only string decoding is tested.
        auto reading = read_json(c.text, 8);
        ASSERT_FALSE(reading.fault);
        EXPECT_EQ(reading.value, c.value);
    }
    // What the JSON library refuses stays refused, whatever surrogate sits beside it.
    for (auto text : { "\"\\ud800\\x\"", "\"\\ud800\t\"", "\"\\ud800", "[\"\\ud800\"" }) {
        SCOPED_TRACE(text);
        // Each text is malformed apart from its surrogate: a bad escape, a raw tab, an
        // unterminated string or an unterminated array. The fault must therefore be NotJson.
        EXPECT_EQ(read_json(text, 8).fault, JsonFault::NotJson);
    }
}

TEST(JsonReader, StopsAtTheDepthLimitAndKeepsWhatCameBefore)
{
    // With limit 3, the object, the outer array and the inner array make exactly three levels, so
    // the whole value is kept.
    auto at_limit = read_json(R"({"a":[[1]]})", 3);
    ASSERT_FALSE(at_limit.fault);
    EXPECT_EQ(at_limit.value, (Json { { "a", Json::array({ Json::array({ 1 }) }) } }));

    // 48,000 nested arrays go far past the limit. Reading stops there, but cmd was read before the
    // deep value and stays in the partial result, so a caller can still name the command.
    auto deep = read_json(R"({"cmd":"greet","x":)" + nested_arrays(48000) + "}", 3);
    EXPECT_EQ(deep.fault, JsonFault::TooDeep);
    EXPECT_EQ(deep.value["cmd"], "greet");

    // A repeated key keeps its first place and takes the last value, as the JSON library does.
    auto repeated = read_json(R"({"name":"a","x":1,"name":"b"})", 3);
    // The compact dump shows key order, which is how the test sees that name keeps its first
    // place.
    EXPECT_EQ(dump_compact(repeated.value), R"({"name":"b","x":1})");
}

TEST(CallLimits, PageMessagesAreJudgedBeforeTheyAreReadInFull)
{
    std::string const page = "vantrel://app/index.html";
    std::string const refused = "the call of command `greet` is refused: ";
    std::string const deep_args = "its arguments are nested more than 32 levels deep";
    std::string const too_large = "its message is longer than the 1048576 bytes accepted";
    // Builds a greet message of exactly message_size bytes. frame is the size with an empty string
    // as x, and the string is then filled with message_size minus frame bytes of 'p'. For
    // max_call_bytes the message sits at the limit and is admitted; one byte more is refused.
    auto padding = [](std::size_t message_size) {
        auto frame = greet_message("\"\"").size();
        return greet_message("\"" + std::string(message_size - frame, 'p') + "\"");
    };
    struct Case {
        char const* what;
        std::string message;
        // Empty when admitted.
        std::string rejection;
    };
    // Where cmd comes after the oversized or too-deep arguments, the message says "the call"
    // instead of naming greet. This shows the call is judged before the rest of the message is
    // read.
    Case const cases[] = {
        { "at the size limit", padding(max_call_bytes), "" },
        { "one byte over", padding(max_call_bytes + 1), refused + too_large },
        { "100 MB", padding(100'000'000), refused + too_large },
        { "too large, name after the arguments", R"({"args":{"name":")" + std::string(max_call_bytes, 'p') + R"("},"cmd":"greet"})",
            "the call is refused: " + too_large },
        { "arguments 32 levels deep", greet_message(nested_arrays(31)), "" },
        { "33 levels", greet_message(nested_arrays(32)), refused + deep_args },
        { "48,000 levels", greet_message(nested_arrays(48000)), refused + deep_args },
        { "48,000 levels, name after them", R"({"args":)" + nested_arrays(48000) + R"(,"cmd":"greet"})", "the call is refused: " + deep_args },
        { "cut short after the name", R"({"cmd":"greet","args":{"name":)", refused + "its message is not JSON" },
        { "not JSON at all", "{cmd: greet}", "the call is not a command request" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same window label and page source, so only the message decides the
        // outcome.
        auto call = admit_call(c.message, "main", platform::PageSource::AssetTable);
        if (c.rejection.empty()) {
            // On an unexpected refusal, the error message is printed to show why.
            ASSERT_TRUE(call) << call.error().message;
            EXPECT_EQ(call->name, "greet");
        } else {
            ASSERT_FALSE(call);
            EXPECT_EQ(call.error().message, c.rejection);
        }
    }
}

// The invoker reads its arguments under the same limits, and a lone surrogate is an argument error.
TEST(CallLimits, InvokerJudgesItsArgumentsAlike)
{
    // The environment points HOME, the XDG folders and the registry directory into the scratch
    // folder, so each run of the invoker writes only there.
    test_files::ScratchFolder scratch;
    std::vector<std::string> env { "HOME=" + scratch.path().string(), "XDG_DATA_HOME=" + (scratch / "data").string(),
        "XDG_CONFIG_HOME=" + (scratch / "config").string(), "VANTREL_REGISTRY_DIR=" + (scratch / "registry").string() };
    struct Case {
        char const* what;
        std::string args;
        int exit_code;
        // The start of standard output, or else of the answer's rejection (standard error).
        std::string answer;
    };
    // Keys that greet does not read are not checked. A lone surrogate in such a key still lets the
    // call succeed, while one in name makes it exit with code 1.
    Case const cases[] = {
        { "48,000 levels", R"({"name":"a","x":)" + nested_arrays(48000) + "}", 1,
            "the call of command `greet` is refused: its arguments are nested more than 32 levels deep" },
        { "32 levels", R"({"name":"a","x":)" + nested_arrays(31) + "}", 0, "\"Hello, a! " },
        { "lone surrogate", R"({"name":"\ud800"})", 1,
            "invalid args `name` for command `greet`: lone UTF-16 surrogate in the string, expected Unicode text" },
        { "lone surrogate in a key greet does not read", R"({"name":"a","\ud800":"\udc00"})", 0, "\"Hello, a! " },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto errors = scratch / "stderr";
        // The shell execs the program named by $0 with greet and the JSON as $1, and redirects
        // standard error into the file given as $2. Passing them as positional parameters keeps
        // the JSON out of the shell's own parsing.
        auto run = test_files::run_program({ "/bin/sh", "-c", "exec \"$0\" greet \"$1\" 2>\"$2\"", VANTREL_INVOKE, c.args, errors.string() }, env);
        EXPECT_EQ(run.exit_code(), c.exit_code);
        // Success is judged on standard output and failure on the captured standard error. Only a
        // prefix is compared because the greeting goes on after "Hello, a! ".
        auto shown = c.exit_code == 0 ? run.output : test_files::read_file(errors);
        EXPECT_EQ(shown.substr(0, c.answer.size()), c.answer) << shown;
    }
}
