#include "core/Logging.h"

Q_LOGGING_CATEGORY(lcHttp, "lumora.http")
Q_LOGGING_CATEGORY(lcState, "lumora.state")
Q_LOGGING_CATEGORY(lcPicture, "lumora.picture")
