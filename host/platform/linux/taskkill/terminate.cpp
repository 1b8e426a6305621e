/*
 * Carries out a taskkill Request against one listing of the process table. Termination indexes the
 * rows by id and by parent. run() then picks the members, opens and checks a pidfd for each,
 * signals them, waits when a graceful tree request calls for it, and writes the messages and the
 * exit code. Each step works on the members and sets that the step before it filled.
 */
#include "platform/linux/taskkill/terminate.h"

#include "platform/descriptor.h"
#include "platform/linux/pidfd.h"
#include "platform/linux/process_table.h"
#include "text/unicode.h"

#include <cerrno>
#include <chrono>
#include <charconv>
#include <csignal>
#include <map>
#include <poll.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace vantrel::taskkill {

namespace {

using namespace std::chrono_literals;
using platform::Descriptor;
using platform::ProcessRow;

// How long a graceful request over a tree waits for the children to go before it reports them.
constexpr auto graceful_wait = 1000ms;
constexpr auto graceful_poll = 20ms;

// Some argument matched nothing; in run() a failure's code 1 outranks it.
constexpr int not_found_exit = 128;
constexpr int failure_exit = 1;

// One process to signal: its row, whether an image name found it, the member indexes of its
// children under /T, and its pidfd, left empty when opening or checking it failed.
struct Member {
    ProcessRow const* row = nullptr;
    bool by_name = false;
    std::vector<std::size_t> children; // member indexes
    Descriptor pidfd;
};

class Termination {
public:
    Termination(Request const& request, std::vector<ProcessRow> const& rows)
        : m_request(request)
    {
        // The tool itself is left out of both maps, so neither /IM with its own name nor a tree
        // over its parent ever signals it.
        pid_t self = ::getpid();
        for (auto const& row : rows) {
            if (row.pid == self)
                continue;
            m_rows.emplace(row.pid, &row);
            m_children[row.stat.parent].push_back(row.pid);
        }
    }

    Outcome run()
    {
        select_targets();
        open_members();
        signal_members();
        // Only a graceful tree request waits: without /T no member has children, and with /F the
        // report does not look at them.
        if (!m_request.force && m_request.tree)
            wait_for_children();
        report();
        if (m_failed)
            m_outcome.exit_code = failure_exit;
        else if (m_not_found)
            m_outcome.exit_code = not_found_exit;
        return std::move(m_outcome);
    }

private:
    void not_found(std::string const& argument)
    {
        m_outcome.errors += "ERROR: The process \"" + argument + "\" not found.\n";
        m_not_found = true;
    }

    void select_targets()
    {
        for (auto const& text : m_request.process_ids) {
            pid_t pid = 0;
            // The whole text must parse as a number that names a listed process: "12x", "-" or an
            // unlisted id, the tool's own included, is reported as not found.
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
            auto row = m_rows.find(pid);
            if (error != std::errc() || end != text.data() + text.size() || row == m_rows.end()) {
                not_found(text);
                continue;
            }
            add_target(*row->second, false);
        }
        for (auto const& name : m_request.image_names) {
            auto sought = to_lower(name);
            bool found = false;
            // Names are compared after to_lower, and every process bearing the name becomes a
            // target.
            for (auto const& [pid, row] : m_rows) {
                if (to_lower(row->image_name) == sought) {
                    add_target(*row, true);
                    found = true;
                }
            }
            if (!found)
                not_found(name);
        }
    }

    void add_target(ProcessRow const& row, bool by_name)
    {
        // Without /T a process named twice, by id and by name, becomes one member; ids are handled
        // first, so its message names it by PID.
        if (m_request.tree)
            add_tree(row);
        else if (!m_seen.contains(row.pid))
            add_member(row, by_name);
    }

    std::optional<std::size_t> add_tree(ProcessRow const& row)
    {
        // A process already added is skipped, which also stops the recursion should parent links
        // ever form a loop.
        if (!m_seen.insert(row.pid).second)
            return std::nullopt;
        std::vector<std::size_t> children;
        for (pid_t child : m_children[row.pid]) {
            if (auto index = add_tree(*m_rows.at(child)))
                children.push_back(*index);
        }
        // Added after its children, so m_members lists children before parents and signalling runs
        // from the leaves up; tree messages never use by_name.
        auto index = add_member(row, false);
        m_members[index].children = std::move(children);
        return index;
    }

    std::size_t add_member(ProcessRow const& row, bool by_name)
    {
        m_seen.insert(row.pid);
        Member member;
        member.row = &row;
        member.by_name = by_name;
        m_members.push_back(std::move(member));
        return m_members.size() - 1;
    }

    void open_members()
    {
        for (auto& member : m_members) {
            Descriptor pidfd(::pidfd_open(member.row->pid, 0));
            if (pidfd.get() < 0)
                continue;
            // Opened after the listing: still the same process only if it started at the same time.
            auto now = platform::read_process_stat(member.row->pid);
            // A member left without a pidfd is not signalled and counts as ended; it still gets a
            // SUCCESS line unless one of its descendants is still running.
            if (now && now->start_time == member.row->stat.start_time)
                member.pidfd = std::move(pidfd);
        }
    }

    void signal_members()
    {
        int signal = m_request.force ? SIGKILL : SIGTERM;
        for (auto& member : m_members) {
            if (member.pidfd.get() < 0)
                continue;
            // ESRCH means the process ended after the open, which is no failure; any other error
            // marks it denied.
            if (::pidfd_send_signal(member.pidfd.get(), signal, nullptr, 0) != 0 && errno != ESRCH)
                m_denied.insert(member.row->pid);
        }
    }

    static bool has_ended(Member const& member)
    {
        if (member.pidfd.get() < 0)
            return true;
        // A pidfd polls readable once its process has ended; the zero timeout makes this a look,
        // not a wait, and a poll error (-1) also counts as ended.
        pollfd ended { member.pidfd.get(), POLLIN, 0 };
        return ::poll(&ended, 1, 0) != 0;
    }

    bool descendants_running(Member const& member) const
    {
        for (auto index : member.children) {
            auto const& child = m_members[index];
            if (!has_ended(child) || descendants_running(child))
                return true;
        }
        return false;
    }

    void wait_for_children()
    {
        auto deadline = std::chrono::steady_clock::now() + graceful_wait;
        for (;;) {
            bool waiting = false;
            for (auto const& member : m_members)
                waiting = waiting || descendants_running(member);
            // Returns once no member has a running descendant or the wait has run out, whichever
            // comes first.
            if (!waiting || std::chrono::steady_clock::now() >= deadline)
                return;
            std::this_thread::sleep_for(graceful_poll);
        }
    }

    std::string subject(Member const& member) const
    {
        auto pid = std::to_string(member.row->pid);
        if (m_request.tree)
            return "process with PID " + pid + " (child process of PID " + std::to_string(member.row->stat.parent) + ")";
        if (member.by_name)
            return "process \"" + member.row->image_name + "\" with PID " + pid;
        return "process with PID " + pid;
    }

    void could_not_terminate(Member const& member, std::string const& reason)
    {
        m_outcome.errors += "ERROR: The " + subject(member) + " could not be terminated.\nReason: " + reason + "\n";
        m_failed = true;
    }

    void report()
    {
        for (auto const& member : m_members) {
            if (m_denied.contains(member.row->pid)) {
                could_not_terminate(member, "Access is denied.");
            } else if (m_request.force) {
                m_outcome.output += "SUCCESS: The " + subject(member) + " has been terminated.\n";
            } else if (descendants_running(member)) {
                could_not_terminate(member, "One or more child processes of this process were still running.");
            } else {
                m_outcome.output += "SUCCESS: Sent termination signal to the " + subject(member) + ".\n";
            }
        }
    }

    Request const& m_request;
    std::map<pid_t, ProcessRow const*> m_rows;
    std::map<pid_t, std::vector<pid_t>> m_children;
    std::set<pid_t> m_seen;
    std::set<pid_t> m_denied;
    std::vector<Member> m_members;
    Outcome m_outcome;
    bool m_not_found = false;
    bool m_failed = false;
};

}

Outcome terminate_processes(Request const& request)
{
    // A failed listing gives only an error text and exit code 1; no process is touched.
    auto rows = platform::read_process_table();
    if (!rows)
        return { {}, "ERROR: " + rows.error().message + "\n", failure_exit };
    return Termination(request, *rows).run();
}

}
