// SPDX-License-Identifier: Apache-2.0

#ifndef BRINKWATCH_LIVE_VIEW__PAGE_HPP_
#define BRINKWATCH_LIVE_VIEW__PAGE_HPP_

namespace live_view
{

/// The built-in page (GET /): draws the guard's latest scan and verdict from the same WebSocket.
const char * page_html();

}  // namespace live_view

#endif  // BRINKWATCH_LIVE_VIEW__PAGE_HPP_
