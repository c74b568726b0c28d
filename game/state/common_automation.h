#pragma once
// The global state record as the automation protocol names it: every field of `common` under
// "common.<field>" (the save-key texts read-only), and its operations (money formats, saves,
// analytics helpers) as `call` methods of "common"; and the message box ("MessageBox.<member>",
// answered while its instance exists).
namespace gr::automation {
class Registry;
}

namespace Ultility {
void registerCommonAutomation(gr::automation::Registry& registry);
}
