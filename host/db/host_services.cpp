/*
 * Returns one function-local static services object, made on the first call.
 */
#include "host/db/host_services.h"

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    static AcDbHostApplicationServices services;
    return &services;
}
