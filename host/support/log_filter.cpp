/*
 * Parses a comma-separated filter specification into directives and answers whether a record
 * passes. parse turns each piece into either a target prefix with a level or a bare level for
 * every target. passes picks the matching directive with the longest target, preferring later ones
 * on ties, and compares the record's verbosity against it.
 */
#include "support/log_filter.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vantrel {

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    // Case is folded byte by byte, so "WARN" matches "warn".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}

std::optional<LogLevel> parse_log_level(std::string_view text)
{
    static constexpr std::array<std::string_view, 6> names { "off", "error", "warn", "info", "debug", "trace" };
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A level matches by name or by its single digit, so "2" and "WARN" both give Warn.
        if (equals_ignoring_case(text, names[i]) || (text.size() == 1 && text[0] == static_cast<char>('0' + i)))
            return static_cast<LogLevel>(i);
    }
    return std::nullopt;
}

LogFilter LogFilter::everything_at_info()
{
    LogFilter filter;
    filter.m_directives.push_back({ std::nullopt, LogLevel::Info });
    return filter;
}

Result<LogFilter> LogFilter::parse(std::string_view text)
{
    LogFilter filter;
    while (true) {
        auto comma = text.find(',');
        auto piece = trimmed(text.substr(0, comma));
        if (!piece.empty()) {
            auto equals = piece.find('=');
            if (equals == std::string_view::npos) {
                // A piece without '=' is a bare level when it names one. Otherwise it is a target
                // allowed at every level, e.g. "net" passes net records up to Trace.
                if (auto level = parse_log_level(piece))
                    filter.m_directives.push_back({ std::nullopt, *level });
                else
                    filter.m_directives.push_back({ std::string(piece), LogLevel::Trace });
            } else {
                auto target = trimmed(piece.substr(0, equals));
                auto level_text = trimmed(piece.substr(equals + 1));
                if (level_text.find('=') != std::string_view::npos)
                    return Error { 0, "invalid directive '" + std::string(piece) + "' (too many '='s)" };
                auto level = parse_log_level(level_text);
                if (!level)
                    return Error { 0, "invalid level '" + std::string(level_text) + "' in directive '" + std::string(piece) + "'" };
                // The level is checked before the target, so "=bogus" is reported as a bad level.
                if (target.empty())
                    return Error { 0, "missing target in directive '" + std::string(piece) + "'" };
                filter.m_directives.push_back({ std::string(target), *level });
            }
        }
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return filter;
}

bool LogFilter::passes(std::string_view target, LogLevel level) const
{
    LogDirective const* best = nullptr;
    for (auto const& directive : m_directives) {
        if (directive.target && !target.starts_with(*directive.target))
            continue;
        // An untargeted directive counts as length -1, so any matching targeted one beats it.
        auto length = [](LogDirective const* d) { return d->target ? static_cast<long>(d->target->size()) : -1L; };
        // Of equally specific directives, the later one decides.
        if (!best || length(&directive) >= length(best))
            best = &directive;
    }
    // With no matching directive, an Off record or an Off directive, nothing passes. E.g. with
    // "info,net=debug", net.io at Debug passes and db at Debug does not.
    return best && level != LogLevel::Off && static_cast<int>(level) <= static_cast<int>(best->level);
}

LogLevel LogFilter::most_verbose() const
{
    LogLevel most = LogLevel::Off;
    for (auto const& directive : m_directives)
        most = std::max(most, directive.level);
    return most;
}

}
