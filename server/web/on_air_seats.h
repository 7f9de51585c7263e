// The five seats' screens as the on-air log knows them: for each seat number, the first
// registered screen under it that has been sent something.
#pragma once

#include "on_air.h"
#include "screen_state.h"
#include "server/web/seat_feed.h"
#include "server_core.h"

namespace web {

// What a screen in this state shows; nullptr (nothing sent yet) shows nothing.
SeatScreen ScreenOf(const screen::ScreenState* shown);

SeatScreens SeatScreensOf(const server::ServerCore& core, const server::OnAirLog& on_air);

}  // namespace web
