/*
 * Lets pooled objects be prepared early through one common call.
 */
#pragma once

class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual void PreLoad() = 0;
};
