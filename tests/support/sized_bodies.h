#pragma once

// Routes that answer with bodies of a given size, for the tests of the response-body limit:
//   GET /bytes/<n>   n bytes, announced with Content-Length
//   GET /endless     a chunked body that never ends, with a Set-Cookie line; it ends only when the
//                    client hangs up

#include "support/stand_in_server.h"

namespace test {

void AddSizedBodies(StandInServer& server);

} // namespace test
