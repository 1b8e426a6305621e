/*
 * Tests start-up of the host: the start line printed before anything else, the error text when
 * that print fails, and the host program itself run as a child with its standard output broken. It
 * also tests shortcut text parsing and running a function on a named thread with a chosen stack
 * size. The host cases each spawn VANTREL_HOST with a fresh scratch profile and standard error
 * sent to a file. They then check the exit status and the first line of that file.
 */
#include "platform/thread_with_stack.h"
#include "platform/shortcut.h"
#include "shell/startup.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>

#include <cstdio>

using namespace vantrel;

TEST(StartLine, WrittenFirstAndWhole)
{
    // A temporary stream can be rewound and read back, so the exact bytes written are checked, not
    // only the success.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(write_start_line(file));
    std::rewind(file);
    char buffer[64] = {};
    auto read = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    EXPECT_EQ(std::string(buffer, read), "=== BACKEND RUN START ===\n");
    // 26 is the 25-character banner plus its newline, so nothing extra may follow it.
    EXPECT_EQ(read, 26u);
}

TEST(StartLine, FailedWriteNamesStdoutAndTheSystemError)
{
    // /dev/full opens without trouble, but every write to it fails for lack of space, which gives
    // a repeatable write error; systems without it skip the test.
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    auto written = write_start_line(full);
    std::fclose(full);
    ASSERT_FALSE(written);
    // The message names stdout even though the stream given is /dev/full, and it carries the
    // system's error text with its number.
    EXPECT_EQ(written.error().message, "failed printing to stdout: No space left on device (os error 28)");
}

// The host itself, without a display, with its standard output in each of the ways it can be broken.
TEST(StartLine, HostReportsAFailedWriteAndGoesOnWithoutOutput)
{
    enum class Output { BrokenPipe, Full, Closed };
    struct Case {
        char const* what;
        Output output;
        char const* first_error_line;
    };
    Case const cases[] = {
        { "reader gone", Output::BrokenPipe, "failed printing to stdout: Broken pipe (os error 32)" },
        { "disk full", Output::Full, "failed printing to stdout: No space left on device (os error 28)" },
        // No standard output at all: the start line counts as written and start-up goes on to the shell.
        { "none", Output::Closed, "error while running application: cannot open display \"\"" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scratch profile, so nothing one run writes can change the next.
        test_files::ScratchFolder scratch;
        auto errors_file = scratch / "stderr";
        // This list is the child's whole environment, so no display variable of the test process
        // reaches it, and the host stops with exit code 1 in every case.
        std::vector<std::string> env { "HOME=" + scratch.path().string(), "XDG_CONFIG_HOME=" + (scratch / "config").string(),
            "XDG_DATA_HOME=" + (scratch / "data").string(), "VANTREL_REGISTRY_DIR=" + (scratch / "registry").string(), "PATH=/usr/bin:/bin" };
        std::vector<std::string> argv { VANTREL_HOST };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File descriptor 2 of the child goes to a fresh file in the scratch folder, which is read
        // once the child has ended.
        posix_spawn_file_actions_addopen(&actions, 2, errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int pipe_fds[2] = { -1, -1 };
        if (c.output == Output::BrokenPipe) {
            // The read end is closed before spawning, so the child's writes to stdout fail with a
            // broken pipe instead of blocking; the WIFEXITED check below then needs the host to
            // survive SIGPIPE.
            ASSERT_EQ(::pipe(pipe_fds), 0);
            ::close(pipe_fds[0]);
            posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        } else if (c.output == Output::Full) {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
        } else {
            // With descriptor 1 closed the child starts with no standard output at all.
            posix_spawn_file_actions_addclose(&actions, 1);
        }
        pid_t pid = -1;
        auto args = test_files::c_strings(argv);
        auto envp = test_files::c_strings(env);
        int started = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // Once the child holds the write end, the parent drops its copy; in the other cases
        // pipe_fds[1] is still -1.
        if (pipe_fds[1] >= 0)
            ::close(pipe_fds[1]);
        // The spawn result is asserted only after the actions are destroyed and the pipe is
        // closed, so an early return leaks nothing.
        ASSERT_EQ(started, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        auto errors = test_files::read_file(errors_file);
        // Only the first line of standard error is compared; any later lines are not checked.
        EXPECT_EQ(errors.substr(0, errors.find('\n')), c.first_error_line);
    }
}

TEST(Shortcut, ParsesModifiersAndOneKey)
{
    struct Case {
        char const* text;
        bool ok;
        Shortcut expected;
    };
    // Field order is Alt, Ctrl, Shift, Super, then the key. Modifier names ignore case and spaces
    // around '+'. A trailing '+', a bare modifier, empty text or two keys all fail.
    Case const cases[] = {
        { "Alt+Space", true, { true, false, false, false, "Space" } },
        { "ctrl + shift + K", true, { false, true, true, false, "K" } },
        { "Super+F1", true, { false, false, false, true, "F1" } },
        { "Space", true, { false, false, false, false, "Space" } },
        { "Alt+", false, {} },
        { "Alt", false, {} },
        { "", false, {} },
        { "Alt+A+B", false, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = parse_shortcut(c.text);
        ASSERT_EQ(parsed.ok(), c.ok);
        if (c.ok) {
            // The expected value is compared only on success; the empty Shortcut in the failing
            // cases is never read.
            EXPECT_EQ(*parsed, c.expected);
        }
    }
}

TEST(ManifestThread, RunsOnItsOwnNamedThreadWithTheStackAskedFor)
{
    constexpr std::size_t stack = 8 * 1024 * 1024;
    std::size_t seen_stack = 0;
    // 16 bytes is the thread-name limit including the terminating null, and "gen-manifest" fits
    // within it.
    char name[16] = {};
    bool other_thread = false;
    auto caller = pthread_self();
    // ASSERT_EQ inside the lambda leaves only the lambda, so the checks after the call still run.
    auto ran = platform::run_on_thread_with_stack("gen-manifest", stack, [&] {
        pthread_attr_t attributes;
        ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
        pthread_attr_getstacksize(&attributes, &seen_stack);
        pthread_attr_destroy(&attributes);
        other_thread = !pthread_equal(caller, pthread_self());
        pthread_getname_np(pthread_self(), name, sizeof name);
    });
    ASSERT_TRUE(ran) << ran.error().message;
    EXPECT_TRUE(other_thread);
    // At least, not equal, because the system may round the stack size up.
    EXPECT_GE(seen_stack, stack);
    EXPECT_STREQ(name, "gen-manifest");
}
