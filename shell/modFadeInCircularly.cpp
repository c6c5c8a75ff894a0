#include "shell/modFadeInCircularly.h"

#include "platform/forms/Form.h"

namespace modFadeInCircularly {

void FadeInCircularly(forms::Form& Window, int32_t, int32_t, int32_t, int32_t, int32_t, double)
{
    Window.Show();
}

} // namespace modFadeInCircularly
