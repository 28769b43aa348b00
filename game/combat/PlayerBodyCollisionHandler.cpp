/*
 * Notes when the soldier's body touches an object tagged "Node" and pays towards an upgrade while
 * the contact lasts. Enter and exit events set and clear NearNode, while stay events call
 * PayMoneyToUpgrade on the soldier, which decides whether a payment is due. Solid collisions and
 * triggers take the same path.
 */
#include "game/combat/PlayerBodyCollisionHandler.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/combat/PlayerStateMachine.h"

namespace game {

namespace {
constexpr const char* kNodeTag = "Node";

// Runs on every contact step, so the pace of payment rests on the countdown inside
// PayMoneyToUpgrade. Without a soldier nothing is paid.
void PayFromContact() {
    if (PlayerStateMachine* soldier = PlayerStateMachine::Instance())
        soldier->PayMoneyToUpgrade();
}
}  // namespace

void PlayerBodyCollisionHandler::Start() {
    m_Collider = GetComponent<engine::Collider>();
}

void PlayerBodyCollisionHandler::OnCollisionEnter(const engine::Collision& collision) {
    // A collision may come without a collider, hence the null check; the trigger events get a
    // reference and need none.
    if (collision.collider != nullptr && collision.collider->gameObject().CompareTag(kNodeTag))
        NearNode = true;
}

void PlayerBodyCollisionHandler::OnCollisionStay(const engine::Collision& collision) {
    if (collision.collider != nullptr && collision.collider->gameObject().CompareTag(kNodeTag))
        PayFromContact();
}

void PlayerBodyCollisionHandler::OnCollisionExit(const engine::Collision& collision) {
    if (collision.collider != nullptr && collision.collider->gameObject().CompareTag(kNodeTag))
        NearNode = false;
}

// Upgrade zones are usually trigger volumes; they count as contacts too.
void PlayerBodyCollisionHandler::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(kNodeTag))
        NearNode = true;
}

void PlayerBodyCollisionHandler::OnTriggerStay(engine::Collider& other) {
    if (other.gameObject().CompareTag(kNodeTag))
        PayFromContact();
}

void PlayerBodyCollisionHandler::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(kNodeTag))
        NearNode = false;
}

}  // namespace game
