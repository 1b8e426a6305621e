#pragma once

#include <string_view>

typedef struct _WebKitWebView WebKitWebView;

namespace vantrel::platform {

enum class NavigationVerdict {
    Follow,
    // Not followed; the desktop's default handler opens the address.
    OpenElsewhere,
    Refuse,
};

struct NavigationRequest {
    std::string_view uri;
    // target "_blank", or Ctrl or Shift held on a primary-button click.
    bool meant_for_elsewhere;
};

// Only our own pages load, in every frame; a web, mail or telephone link meant to open elsewhere
// goes to the desktop instead.
NavigationVerdict judge_navigation(NavigationRequest const& request);

enum class LinkOpener { Desktop, Off };

void refuse_foreign_navigation(WebKitWebView* view, LinkOpener opener);

}
