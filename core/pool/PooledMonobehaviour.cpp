/*
 * Links a template to its pool and sends deactivated copies back through OnDestroyEvent.
 */
#include "core/pool/PooledMonobehaviour.h"

#include "core/pool/Pool.h"

void PooledMonobehaviour::PreLoad() { Pool::GetPool(*this); }

void PooledMonobehaviour::PreLoad(int Count) { Pool::GetPool(*this, Count); }

void PooledMonobehaviour::OnDisable()
{
    gameObject().SetActive(false);  // also when only this component was disabled
    // Empty on objects no pool has made, such as the template.
    if (OnDestroyEvent) OnDestroyEvent();
}

PooledMonobehaviour* PooledMonobehaviour::TakeFromPool() { return Pool::GetPool(*this).Get<PooledMonobehaviour>(); }
