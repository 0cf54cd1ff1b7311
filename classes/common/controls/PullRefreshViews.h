#pragma once
// The lists' pull-to-refresh views with the client's own texts: a header that reloads (pulled
// down) and a footer that loads more (pulled up, saying so when there is no more).
#include <memory>

#include "platform/ui/RefreshView.h"

class PullRefreshViews {
public:
    static std::shared_ptr<ui::RefreshView> header();
    static std::shared_ptr<ui::RefreshView> footer();
};
