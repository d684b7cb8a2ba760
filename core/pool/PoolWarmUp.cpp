/*
 * Preloads each listed template on Start, skipping null entries.
 */
#include "core/pool/PoolWarmUp.h"

#include "core/pool/PooledMonobehaviour.h"

void PoolWarmUp::Start()
{
    for (PooledMonobehaviour* pooled : templates)
        if (pooled) pooled->PreLoad();
}
