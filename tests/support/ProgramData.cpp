/*
 * Joins the build folder, fixed at compile time, with its program folder.
 */
#include "ProgramData.h"

namespace testsupport {

QString ProgramDataDir()
{
    return QStringLiteral(KORVI_BUILD_DIR "/bin/");
}

} // namespace testsupport
