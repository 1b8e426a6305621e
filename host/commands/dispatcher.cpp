/*
 * Turns a named request into a call of its bound body: the name is checked against the command
 * table, the arguments are decoded and the shared states the command needs are checked, then the
 * request's responder is resolved with the body's answer or rejected. Ui commands run on the
 * caller; Task commands run a TaskBody spawned on the runtime, or a plain body through
 * spawn_blocking. A body that throws is caught, its rejection built with command_failed_text and
 * reported to the failure log.
 */
#include "commands/dispatcher.h"

#include "commands/async_runtime.h"
#include "support/exception_text.h"

namespace vantrel {

void CommandBodies::bind(std::string_view name, CommandBody body)
{
    // insert_or_assign lets a later binding replace an earlier one under the same name, even one
    // of the other kind.
    m_bodies.insert_or_assign(std::string(name), std::move(body));
}

void CommandBodies::bind_task(std::string_view name, TaskBody body)
{
    m_bodies.insert_or_assign(std::string(name), std::move(body));
}

CommandBody const* CommandBodies::find(std::string_view name) const
{
    auto it = m_bodies.find(name);
    // get_if gives null when the name holds a TaskBody, so a name bound as a task is not found
    // here.
    return it == m_bodies.end() ? nullptr : std::get_if<CommandBody>(&it->second);
}

TaskBody const* CommandBodies::find_task(std::string_view name) const
{
    auto it = m_bodies.find(name);
    return it == m_bodies.end() ? nullptr : std::get_if<TaskBody>(&it->second);
}

std::string command_not_found_text(std::string_view name)
{
    return "command " + std::string(name) + " not found";
}

std::string command_failed_text(std::string_view name, std::string_view what)
{
    return "command " + std::string(name) + " failed: " + std::string(what);
}

namespace {

std::optional<std::string> missing_state(CommandSpec const& spec, HostState const& state)
{
    // The bits are checked in order, so when both states are missing the text names
    // activeProcesses.
    auto needs = [&](Supplied which) { return (spec.supplied & static_cast<unsigned>(which)) != 0; };
    auto text = [&](std::string_view param) {
        return "state `" + std::string(param) + "` is not available for command `" + std::string(spec.name) + "`";
    };
    if (needs(Supplied::ActiveProcesses) && !state.active_processes)
        return text("activeProcesses");
    if (needs(Supplied::AnalyticsManager) && !state.analytics_manager)
        return text("analyticsManager");
    return std::nullopt;
}

}

Dispatcher::Dispatcher(CommandBodies bodies, HostState& state)
    : m_bodies(std::move(bodies))
    , m_state(state)
{
}

bool Dispatcher::dispatch_command(CommandRequest request)
{
    auto const* spec = find_command(request.name);
    if (!spec)
        return false;
    // A TaskBody is only looked for when the table marks the command Task; otherwise, or when none
    // is bound, a plain body is looked for. spec points into the static table and task into
    // m_bodies, which this dispatcher owns.
    if (auto const* task = spec->runs == Runs::Task ? m_bodies.find_task(spec->name) : nullptr) {
        m_state.runtime->spawn([this, request = std::move(request), spec, task] { run_task(request, *spec, *task); });
        return true;
    }
    auto const* body = m_bodies.find(spec->name);
    // For a name bound to neither kind the request is left unanswered and the caller must answer
    // it, as invoke_main does with command_not_found_text.
    if (!body)
        return false;

    if (spec->runs == Runs::Ui) {
        run_body(request, *spec, *body);
        return true;
    }
    // A Task command bound with a plain body runs it whole on a blocking worker; the request is
    // moved into the closure.
    m_state.runtime->spawn_blocking([this, request = std::move(request), spec, body] {
        run_body(request, *spec, *body);
    });
    return true;
}

std::optional<CommandArgs> Dispatcher::admit(CommandRequest const& request, CommandSpec const& spec) const
{
    // Arguments are decoded before states are checked; either failure rejects the call and returns
    // nullopt, so the body never runs.
    auto args = CommandArgs::decode(spec, request.args);
    if (!args) {
        request.responder->reject(args.error().message);
        return std::nullopt;
    }
    if (auto state_error = missing_state(spec, m_state)) {
        request.responder->reject(*state_error);
        return std::nullopt;
    }
    return std::move(args.value());
}

namespace {

void answer_with(Responder& responder, Result<CommandAnswer> answer)
{
    if (answer)
        responder.resolve(std::move(answer.value()));
    else
        responder.reject(answer.error().message);
}

// Rejects the call of a body that threw and reports it; the host goes on. Holds copies, not the
// dispatcher, since a task's later step may fail after the dispatcher is gone.
AsyncRuntime::FailureHandler failure_handler(std::string_view command, std::shared_ptr<Responder> responder, FailureLog log)
{
    return [command = std::string(command), responder = std::move(responder), log = std::move(log)](std::exception_ptr failure) {
        auto message = command_failed_text(command, exception_text(failure));
        if (log)
            log(command, message);
        responder->reject(message);
    };
}

}

void Dispatcher::run_body(CommandRequest const& request, CommandSpec const& spec, CommandBody const& body)
{
    try {
        if (auto args = admit(request, spec))
            answer_with(*request.responder, body(CommandContext { *args, m_state }));
    } catch (...) {
        // Catches what admit, the body or the responder throws; the handler is built here only
        // when something was thrown.
        failure_handler(spec.name, request.responder, m_bodies.failure_log())(std::current_exception());
    }
}

void Dispatcher::run_task(CommandRequest const& request, CommandSpec const& spec, TaskBody const& body)
{
    // The steps the body hands to the runtime fail the same way, however late.
    auto handler = std::make_shared<AsyncRuntime::FailureHandler const>(failure_handler(spec.name, request.responder, m_bodies.failure_log()));
    // A throw from the body before it returns is caught here and rejected through the same handler
    // as a later step's.
    try {
        AsyncRuntime::with_failure_handler(handler, [&] {
            if (auto args = admit(request, spec))
                body(CommandContext { *args, m_state }, [responder = request.responder](Result<Json> answer) { answer_with(*responder, std::move(answer)); });
        });
    } catch (...) {
        (*handler)(std::current_exception());
    }
}

}
