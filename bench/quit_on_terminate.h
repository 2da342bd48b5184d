// SIGTERM ends the Qt event loop normally, so the bench's programs can print their
// figures on the way out.
#pragma once

namespace bench {

// Call once, after the QCoreApplication exists.
void quitOnTerminate();

}  // namespace bench
