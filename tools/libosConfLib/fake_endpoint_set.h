// The fake endpoint set, chosen by VELMORA_OSCONF_FAKE, for the tests and the demo. Its text is
// a list of items separated by ';':
//   headset                  one headphone render endpoint and one microphone capture endpoint
//   render=K/S,K/S,...       render endpoints of kind K and state S, in index order
//   capture=K/S,...          capture endpoints likewise
//   fail=Name,Name,...       accesses to these properties fail
//   features=N               feature word 1 of the capture endpoints (decimal)
//   nomonitor                the mixer has no monitoring controls
//   sink=NODE, source=NODE   PipeWire nodes the filter chains attach to
// Ids count from 1 over render then capture endpoints.
#pragma once

#include <optional>
#include <string_view>

#include "endpoint_set.h"

namespace velmora::osconf {

// The set the text describes; nullopt for a text with an unknown item or a malformed number.
std::optional<EndpointSet> ParseFakeEndpointSet(std::string_view text);

}  // namespace velmora::osconf
