/*
 * Returns the jar path held in the ALTRIX_STANDIN_JAR macro.
 */
#include "tools/native-sdk-standin/class_path.h"

namespace tools {

std::string nativeSdkStandInClassPath() {
    return ALTRIX_STANDIN_JAR;
}

}  // namespace tools
