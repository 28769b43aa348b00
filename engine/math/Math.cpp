/*
 * Scalar, vector and quaternion helpers that keep no state of their own; both SmoothDamp versions
 * carry velocity between calls in the caller's variable. The angle functions rest on Repeat, which
 * wraps a value into one period, and on DeltaAngle, which picks the shorter way round.
 * LookRotation, AngleAxis and FromToRotation pass their directions through SafeNormalize and
 * answer with the identity when one comes back zero.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

float Clamp(float v, float lo, float hi) {
    // The upper bound is applied last, so hi wins if the bounds are crossed.
    return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. Reversed ends work: a = 10, b = 0, v = 2.5 gives 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot. A negative maxDelta moves away from the
    // target.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    if (length == 0)
        return 0;
    // Rounding down, not towards zero, wraps negatives upwards: -30 with length 360 gives 330.
    // Rounding can still make the result equal length.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds the second half of the doubled period back: t = 7 with length 5 gives 3.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and
    // becomes -20 below.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result isn't wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    // The goal is rebuilt as current + delta so the step goes the short way: 350 towards 10 by 5
    // gives 355, not 345.
    return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000, and has a floor for
    // values near zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}

// Critically damped spring (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp; at x = 1 the denominator is 2.715.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed: maxSpeed 10 and smoothTime 0.5 let the spring see at
    // most 5 units.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the output has reached or passed the real target from either side; it then stops
    // there with zero velocity.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters when maxDistanceDelta is negative, where d / dist would otherwise be 0
    // / 0.
    if (dist <= maxDistanceDelta || dist == 0.0f)
        return target;
    return current + d / dist * maxDistanceDelta;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    glm::vec3 originalTo = target;
    // Clamps the length, not each component, so the direction to the target is kept.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    glm::vec3 to = current - change;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    glm::vec3 output = to + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target along the line of approach.
    if (glm::dot(originalTo - current, output - originalTo) > 0) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : glm::vec3(0.0f);
    }
    return output;
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    float len = glm::length(v);
    if (len > maxLength && len > 0)
        return v / len * maxLength;
    return v;
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
    float sq = glm::dot(planeNormal, planeNormal);
    if (sq < kEpsilon)
        return v;
    // Dividing by the squared length lets planeNormal have a length other than 1.
    return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    float unsignedAngle = Angle(from, to);
    // A zero cross product counts as positive. From kRight to kUp around kForward is +90.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no usable direction to turn, so blend linearly.
    if (la < kEpsilon || lb < kEpsilon)
        return Lerp(a, b, t);
    glm::vec3 na = a / la, nb = b / lb;
    float angle = std::acos(Clamp(glm::dot(na, nb), -1.0f, 1.0f));
    if (angle < 1e-4f)
        return Lerp(a, b, t);
    glm::vec3 axis = glm::cross(na, nb);
    // Opposite vectors have no unique axis, so take one perpendicular to na, avoiding a cross
    // product with a nearly parallel vector.
    if (glm::length(axis) < 1e-6f) {
        axis = glm::cross(na, std::fabs(na.x) < 0.9f ? kRight : kUp);
    }
    glm::quat q = glm::angleAxis(angle * t, glm::normalize(axis));
    // Direction and length blend separately: lengths 2 and 4 give 3 halfway.
    return (q * na) * (la + (lb - la) * t);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = SafeNormalize(forward);
    if (f == glm::vec3(0.0f))
        return kIdentity;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any right vector perpendicular to forward.
        r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
        // The second cross product keeps r perpendicular to f; for f = kUp it ends as kRight.
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    // Up is recomputed from the other two axes, since the caller's up needn't be perpendicular to
    // forward.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    glm::vec3 a = SafeNormalize(axis);
    if (a == glm::vec3(0.0f))
        return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, a);
}

glm::quat Euler(float x, float y, float z) {
    // The rightmost factor acts first. EulerAngles reads its matrix elements for this exact order,
    // so change both together.
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}
glm::quat Euler(const glm::vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

glm::vec3 EulerAngles(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Rotation matrix of Y * X * Z; read pitch from the forward column's y.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sinX = -m[2][1];
    sinX = Clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near a pitch of 90 degrees either way, the atan2 arguments here all approach zero and yaw
    // and roll can't be told apart.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float degrees) {
        float r = Repeat(degrees, 360.0f);
        // Repeat can return 360 itself, and a tiny negative angle lands just below it; both become
        // 0.
        return r >= 360.0f - 1e-4f ? 0.0f : r;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 f = SafeNormalize(from), t = SafeNormalize(to);
    if (f == glm::vec3(0.0f) || t == glm::vec3(0.0f))
        return kIdentity;
    float d = glm::dot(f, t);
    if (d > 0.999999f)
        return kIdentity;
    // For opposite directions the formula at the end degenerates to zero, so make a half turn
    // about an axis perpendicular to f.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(kRight, f);
        if (glm::length(axis) < 1e-6f)
            axis = glm::cross(kUp, f);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    // Before normalizing, this is the half-angle quaternion scaled up: at 90 degrees w = 1 becomes
    // 0.707, the cosine of 45.
    return glm::normalize(glm::quat(1.0f + d, glm::cross(f, t)));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping the sign takes the shorter arc.
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                    a.z + (bb.z - a.z) * t));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // The absolute value makes q and -q equal, and the cap keeps acos in its domain.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Also avoids dividing by zero below, as Angle reads differences under about 0.16 degrees as
    // zero.
    if (angle == 0.0f)
        return to;
    // Rotations 90 degrees apart with a limit of 30 give a third of the way; the cap at 1 prevents
    // overshoot.
    return glm::slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine::math
