// What a drag from the assignment list carries, so that the task grid can tell
// it from any other drag: a resource is dropped on the task under the cursor.
#pragma once

#include <QLatin1StringView>

namespace TaskDropMime {
inline constexpr QLatin1StringView AssignmentResourceType{"application/x-tarvo-assignment-resource"};
}  // namespace TaskDropMime
