#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace bw {

/// Decides which collision objects may become a pair: Bullet's group and mask test, and never two
/// objects of the same body (a trigger riding on the bus does not report the bus).
class OverlapFilter : public btOverlapFilterCallback {
public:
    /// Whether the two objects may become a pair.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace bw
