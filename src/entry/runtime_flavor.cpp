/*
 * Turns the text of a flavour into its value, or into the message for the user. The retired names
 * have fixed messages; other unknown text is quoted back in a general one.
 */
#include "src/entry/runtime_flavor.hpp"

#include "src/messages.hpp"

namespace vireo::entry {

Result<RuntimeFlavor, String> RuntimeFlavor::from_str(Str text) {
  if (text == "current_thread") return RuntimeFlavor(CurrentThread);
  if (text == "multi_thread") return RuntimeFlavor(MultiThread);
  if (text == "local") return RuntimeFlavor(Local);
  // Names of earlier releases get a pointer to the current one.
  if (text == "single_thread") return message(Message::flavor_single_thread);
  if (text == "basic_scheduler") return message(Message::flavor_basic_scheduler);
  if (text == "threaded_scheduler") return message(Message::flavor_threaded_scheduler);
  // The comparisons are exact, so "Local" or an empty text ends here too.
  return fill_message(Message::flavor_unknown, {{"text", text}});
}

}  // namespace vireo::entry
