#include "WubiInput.h"

namespace kl {

// Until the input method is built, boxes take the keys as typed (a system input method still
// works through Qt).
void attachWubiInput(QWidget *) {}

} // namespace kl
