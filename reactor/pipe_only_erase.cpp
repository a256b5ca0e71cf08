// Erasing a pipe without its companions: the reactor's erase cascade stands aside while the flag
// is set, and the pipe is closed completely afterwards.
#include "pipe/pipe.h"
#include "reactor/pipe_reactor.h"

Acad::ErrorStatus ziruzUvod::erasePipeNotGroundLine()
{
    PipeTransientObjReactor::setPipeOnlyErase(true);
    Acad::ErrorStatus es = erase(true);
    for (int closes = 0; closes < 256; ++closes) {
        if (close() != Acad::eOk || (!isReadEnabled() && !isWriteEnabled() && !isNotifyEnabled()))
            break;
    }
    PipeTransientObjReactor::setPipeOnlyErase(false);
    return es;
}
