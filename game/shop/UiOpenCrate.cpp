/*
 * Plays the reveal of rolled crate items: one card for a single opening, or a run of cards that
 * ends in a grid for a ten-crate opening. UiOpenCrate rolls through EquipmentGenerator, keeps the
 * rolled list and multiCounter, and hands items to the card or the grid, which find it as their
 * parent and call back when the player closes or skips. A single card ends in Finish; a card of a
 * run returns to ShowEachOne until the counter leads to the grid, whose close calls Finish. The
 * screen must be shown before its card or grid, because its own Show hides both.
 */
#include "game/shop/UiOpenCrate.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSubsystem.h"
#include "engine/ui/RectTransform.h"
#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/EquipmentGenerator.h"
#include "game/equipment/EquipmentLook.h"
#include "game/shop/ShopUi.h"
#include "game/shop/UiSurvivorShop.h"

namespace game {

namespace {

// Null when there is no shop; callers pass the result straight on to RarityBorder and
// RarityColour.
const DataRarityEffect* Look() {
    UiSurvivorShop* shop = UiSurvivorShop::Instance();
    return shop ? shop->RarityEffect() : nullptr;
}

void ShowItem(const Equipment& item, engine::Image* border, engine::Image* icon) {
    if (border)
        border->sprite = RarityBorder(Look(), item.Rarity);
    if (icon)
        icon->sprite = ItemIcon(item);
}

}  // namespace

// ----- ItemMultiCrateResult -----

void ItemMultiCrateResult::Init(const Equipment& equipment) {
    ShowItem(equipment, imgBorder.Get(), imgIcon.Get());
}

// ----- OpenOneCrate -----

void OpenOneCrate::Awake() {
    if (btnClose)
        btnClose->onClick.Add(this, &OpenOneCrate::OnClickBtnClose);
    if (btnSkip)
        btnSkip->onClick.Add(this, &OpenOneCrate::OnClickBtnSkip);
}

void OpenOneCrate::OnDestroy() {
    for (auto* ref : {&btnClose, &btnSkip}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
    // The open timeline's callbacks capture this, so the sequence must end before the card is
    // gone.
    m_anim.Kill();
}

void OpenOneCrate::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Killing the timeline keeps its late ToggleCanClose(true) from reaching a closed card.
    // Clearing currentAnim lets the next SetAnimation start even with the same name.
    if (!isShow) {
        ToggleFx("fxPopStar", false);
        m_anim.Kill();
        currentAnim.clear();
    }
}

// The same card serves each item of a run, so whatever the last item left behind is reset here:
// canClose, chest skin and scale, effects and animation name. The card can't be dismissed until
// the open timeline sets canClose again.
void OpenOneCrate::Init(std::shared_ptr<Equipment> equipmentToShow, bool isSingle, bool isWhite) {
    IsSingle = isSingle;
    canClose = false;
    shown = std::move(equipmentToShow);
    if (btnSkip)
        btnSkip->gameObject().SetActive(!isSingle);
    if (shown) {
        ShowItem(*shown, imgBorder.Get(), imgIcon.Get());
        const glm::vec4 colour = RarityColour(Look(), shown->Rarity);
        if (txtName) {
            // Falls back to the item's Id when it has no template or GetName2 yields no name.
            txtName->SetText(GetName2(shown->itemTemplate
                                          ? std::optional<std::string_view>(shown->itemTemplate->name)
                                          : std::nullopt)
                                 .value_or(shown->Id));
            // Takes the rarity colour but starts at alpha 0, since the open timeline fades both
            // texts in.
            txtName->color = glm::vec4(glm::vec3(colour), 0.0f);
        }
        if (txtRarity) {
            txtRarity->SetText(shop_ui::GetName(RarityName(shown->Rarity)).value_or(""));
            txtRarity->color = glm::vec4(glm::vec3(colour), 0.0f);
        }
    }
    if (engine::Image* chest = skeletonGraphic.Get()) {
        // Skin 0 is the normal crate's chest, skin 1 that of the others. If chestSkin is too
        // short, the chest keeps the sprite it has.
        const std::size_t skin = isWhite ? 0 : 1;
        if (skin < chestSkin.size())
            chest->sprite = chestSkin[skin];
        chest->gameObject().transform().SetLocalScale(glm::vec3(1.0f));
    }
    ToggleFx("fxBlink", false);
    ToggleFx("fxPopStar", false);
    currentAnim.clear();
    if (!chestAnim.empty())
        SetAnimation(chestAnim[0], true, 1.0f);
    Show(true);
    // Replaces the idle bob begun just above: SetAnimation kills the running sequence before it
    // builds the next.
    if (chestAnim.size() > 1)
        SetAnimation(chestAnim[1], false, 1.0f);
}

// Builds the timeline for a name. Only a match with chestAnim[1] gives the opening; other names
// get the idle bob. A name that is already current is ignored, so a replay needs currentAnim
// cleared first.
void OpenOneCrate::SetAnimation(const std::string& anim, bool loop, float timeScale) {
    if (anim == currentAnim)
        return;
    currentAnim = anim;
    m_anim.Kill();
    engine::TweenManager& tweens = engine::Tweens();
    // The tweens hold their own refs and test them at each step, so a chest that has gone away is
    // skipped.
    engine::Ref<engine::Image> chest = skeletonGraphic.Get();
    auto scale = [chest] { return chest ? chest->gameObject().transform().localScale().x : 1.0f; };
    auto setScale = [chest](float s) {
        if (chest)
            chest->gameObject().transform().SetLocalScale(glm::vec3(s));
    };
    m_anim = tweens.CreateSequence();
    if (chestAnim.size() > 1 && anim == chestAnim[1]) {
        engine::Ref<engine::Text> name = txtName.Get();
        engine::Ref<engine::Text> rarity = txtRarity.Get();
        auto alpha = [name] { return name ? name->color.a : 0.0f; };
        auto setAlpha = [name, rarity](float a) {
            if (name)
                name->color.a = a;
            if (rarity)
                rarity->color.a = a;
        };
        // With kPopSeconds at 0.35 the chest grows to 1.25 in 0.21 s and is back at 1.0 after
        // another 0.14 s. Blink, stars and the text fade begin at 0.35 s, the texts are opaque at
        // 0.75 s, the blink ends at 0.8 s and closing is allowed at 0.9 s.
        m_anim.Append(tweens.To(scale, setScale, 1.25f, kPopSeconds * 0.6f))
            .Append(tweens.To(scale, setScale, 1.0f, kPopSeconds * 0.4f))
            .InsertCallback(kPopSeconds,
                            [this] {
                                ToggleFx("fxBlink", true);
                                ToggleFx("fxPopStar", true);
                            })
            .Insert(kPopSeconds,
                    tweens.To(alpha, setAlpha, 1.0f, kTextFadeSeconds).SetEase(engine::Ease::Linear))
            .InsertCallback(kBlinkOffSeconds, [this] { ToggleFx("fxBlink", false); })
            .InsertCallback(kCanCloseSeconds, [this] { ToggleCanClose(true); });
    } else {
        // One bob takes 1.2 s and ends at the scale it began with, so the loop has no jump.
        m_anim.Append(tweens.To(scale, setScale, 1.04f, 0.6f).SetEase(engine::Ease::InOutSine))
            .Append(tweens.To(scale, setScale, 1.0f, 0.6f).SetEase(engine::Ease::InOutSine));
    }
    if (loop)
        m_anim.SetLoops(-1);
    m_anim.SetUpdate(true).SetLink(engine::Ref<engine::Object>(&gameObject()));
    (void)timeScale;
}

void OpenOneCrate::ToggleFx(const std::string& effect, bool flag) {
    if (effect == "fxBlink")
        shop_ui::SetActive(fxBlink, flag);
    else if (effect == "fxPopStar")
        shop_ui::SetActive(fxPopStar, flag);
    else
        engine::log::Warning("{}: no effect \"{}\"", gameObject().Name(), effect);
}

void OpenOneCrate::OnClickBtnClose() {
    if (!canClose)
        return;
    // Cleared at once so that a second click on the same card can't advance the run twice.
    canClose = false;
    UiOpenCrate* screen = gameObject().GetComponentInParent<UiOpenCrate>();
    if (IsSingle) {
        Show(false);
        if (screen)
            screen->Finish();
        return;
    }
    // Step back from the card only: the crate screen and the shop stay.
    Show(false);
    if (screen)
        screen->ShowEachOne(false);
}

// Doesn't wait for canClose. Setting the counter to kMultiCount makes ShowEachOne go straight to
// the grid.
void OpenOneCrate::OnClickBtnSkip() {
    Show(false);
    if (UiOpenCrate* screen = gameObject().GetComponentInParent<UiOpenCrate>()) {
        screen->SetMultiCounter(UiOpenCrate::kMultiCount);
        screen->ShowEachOne(false);
    }
}

// ----- OpenMultiCrates -----

void OpenMultiCrates::Awake() {
    if (btnClose)
        btnClose->onClick.Add(this, &OpenMultiCrates::OnClickBtnClose);
}

void OpenMultiCrates::OnDestroy() {
    if (engine::Button* b = btnClose.Get())
        b->onClick.RemoveAll(this);
}

// Fills the cells while they are hidden, then lets RevealCells switch them on. count is the last
// filled index plus one, so 8 items in 10 cells give 8, and the two spare cells stay hidden.
void OpenMultiCrates::Init(const std::vector<std::shared_ptr<Equipment>>& list) {
    if (txtTapToClose)
        txtTapToClose->gameObject().SetActive(false);
    canShow = false;
    int count = 0;
    for (std::size_t i = 0; i < itemMultiCrateResults.size(); ++i) {
        ItemMultiCrateResult* cell = itemMultiCrateResults[i].Get();
        if (cell == nullptr)
            continue;
        if (i < list.size() && list[i]) {
            cell->Init(*list[i]);
            count = static_cast<int>(i) + 1;
        }
        cell->gameObject().SetActive(false);
    }
    Show(true);
    // Ends a reveal still running from an earlier opening, which would otherwise show cells and
    // set canShow too early.
    StopAllRoutines();
    StartRoutine(RevealCells(count));
}

// count never exceeds the number of cells, so the index needs no check. The wait also follows the
// last cell: ten cells allow closing after about 2 s.
engine::Routine OpenMultiCrates::RevealCells(int count) {
    for (int i = 0; i < count; ++i) {
        if (ItemMultiCrateResult* cell = itemMultiCrateResults[static_cast<std::size_t>(i)].Get())
            cell->gameObject().SetActive(true);
        co_await engine::WaitRealtime(kCellSeconds);
    }
    if (txtTapToClose)
        txtTapToClose->gameObject().SetActive(true);
    canShow = true;
}

void OpenMultiCrates::OnClickBtnClose() {
    if (!canShow)
        return;
    canShow = false;
    Show(false);
    if (UiOpenCrate* screen = gameObject().GetComponentInParent<UiOpenCrate>())
        screen->Finish();
}

// ----- UiOpenCrate -----

void UiOpenCrate::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Clears away the card and grid of the previous opening, so InitSingle and InitMulti show the
    // screen first and fill it afterwards.
    if (isShow) {
        if (OpenOneCrate* card = OpenOneCrate_.Get())
            card->Show(false);
        if (OpenMultiCrates* grid = OpenMultiCrates_.Get())
            grid->Show(false);
    }
}

// Rolls before anything is shown, so a failed roll leaves the screen as it was.
std::shared_ptr<Equipment> UiOpenCrate::InitSingle(CrateType crateType) {
    EquipmentGenerator* generator = EquipmentGenerator::Instance();
    std::shared_ptr<Equipment> item = generator ? generator->GenerateEquipment(crateType) : nullptr;
    if (!item) {
        engine::log::Error("{}: no item came out of the {} crate", gameObject().Name(),
                           CrateTypeName(crateType));
        return nullptr;
    }
    Show(true);
    if (OpenOneCrate* card = OpenOneCrate_.Get())
        card->Init(item, true, crateType == CrateType::NORMAL);
    return item;
}

// Doesn't reset multiCounter; the caller sets it to 0 beforehand. Failed rolls are left out, so
// the list can be shorter than kMultiCount but holds no null items.
void UiOpenCrate::InitMulti(CrateType crateType) {
    ListEquipmentMultiOpen.clear();
    EquipmentGenerator* generator = EquipmentGenerator::Instance();
    for (int i = 0; i < kMultiCount && generator; ++i) {
        if (auto item = generator->GenerateEquipment(crateType))
            ListEquipmentMultiOpen.push_back(std::move(item));
    }
    if (ListEquipmentMultiOpen.empty()) {
        engine::log::Error("{}: no item came out of the ten {} crates", gameObject().Name(),
                           CrateTypeName(crateType));
        return;
    }
    Show(true);
    ShowEachOne(false);
}

void UiOpenCrate::ShowEachOne(bool isWhiteChest) {
    // The list size counts too: with 8 items, counter 8 already opens the grid.
    if (multiCounter > kMultiCount - 1 || multiCounter >= static_cast<int>(ListEquipmentMultiOpen.size())) {
        if (OpenMultiCrates* grid = OpenMultiCrates_.Get())
            grid->Init(ListEquipmentMultiOpen);
        return;
    }
    if (OpenOneCrate* card = OpenOneCrate_.Get())
        card->Init(ListEquipmentMultiOpen[static_cast<std::size_t>(multiCounter)], false, isWhiteChest);
    // Points to the next item, which the card's close button will ask for.
    ++multiCounter;
}

void UiOpenCrate::Finish() {
    Show(false);
    if (UiSurvivorShop* shop = UiSurvivorShop::Instance())
        shop->Init();
}

}  // namespace game
