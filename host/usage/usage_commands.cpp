/*
 * Binds the two usage commands to their bodies. With no analytics manager in the state, each one
 * answers as if no analytics were recorded.
 */
#include "usage/usage_commands.h"

#include "usage/analytics_manager.h"

#include <memory>

namespace vantrel {

void bind_usage_commands(CommandBodies& bodies)
{
    bodies.bind("get_app_analytics", [](CommandContext const& c) -> Result<Json> {
        auto const& store = c.state.analytics_manager;
        return to_json(store ? analytics_for(*store, c.args.text("appKey")) : AppAnalytics {});
    });
    bodies.bind("get_all_app_analytics", [](CommandContext const& c) -> Result<CommandAnswer> {
        auto const& store = c.state.analytics_manager;
        // Copied under the lock, written after it is released.
        auto records = std::make_shared<AnalyticsMap const>(store ? store->records() : AnalyticsMap {});
        return CommandAnswer(WrittenJson { [records](JsonPieces const& put) { write_analytics_answer(*records, put); } });
    });
}

}
