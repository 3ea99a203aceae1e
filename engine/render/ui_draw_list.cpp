// The one UI draw source of the program (the UI module sets it when linked).
#include "engine/render/ui_draw_list.h"

namespace engine::render_detail {

namespace {
UiDrawSource g_source = nullptr;
}  // namespace

void SetUiDrawSource(UiDrawSource source) { g_source = source; }

std::vector<UiDrawCanvas> CollectUiDraws() { return g_source ? g_source() : std::vector<UiDrawCanvas>{}; }

}  // namespace engine::render_detail
