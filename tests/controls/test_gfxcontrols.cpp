// The library's control bases on a form: transparency on pixels, the
// repaint rules (with no repaint loop), the flat border, the parent's
// background changes, the image-list link and the themed branches.
#include "control_helpers.h"
#include "gfx_application.h"
#include "gfx_customcontrol.h"
#include "gfx_graphiccontrol.h"
#include "gfx_imagelist.h"
#include "gfx_library.h"
#include "gfx_lists.h"
#include "gfx_panels.h"
#include "gfx_radiobutton.h"
#include "gfx_themes.h"
#include "paint_helpers.h"
#include "platform/gfx_theme_service.h"
#include "widgets/gfx_formshape.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>

#include <functional>
#include <memory>
#include <vector>

using namespace controltest;

namespace {

// An opaque box: its colour over its whole area, then the bevel.
class Box : public TGfxGraphicControl {
public:
    // Box starts out transparent: the tests below call InitOpaque when they want it to fill its
    // own area.
    explicit Box(QWidget* parent) : TGfxGraphicControl(parent) {}
    // Counts calls to Paint. repaintRequests counts calls to RepaintRequest, whether or not that
    // call leads to a paint.
    int paints = 0;
    int repaintRequests = 0;
    using TGfxGraphicControl::InitOpaque;
    // Counts the request, then forwards it so the base still chooses between invalidating and
    // painting at once.
    void RepaintRequest() override
    {
        ++repaintRequests;
        TGfxGraphicControl::RepaintRequest();
    }

protected:
    void Paint() override
    {
        ++paints;
        // Only an opaque Box fills its bounds. A transparent one leaves the parent's pixels, and
        // the base's bevel is drawn on top of either.
        if (!Transparent())
            FillBackground();
        TGfxGraphicControl::Paint();
    }
};

// ------------------------------------------------------- transparency

TEST(Transparency, WindowlessControlsShowTheParentsPixelsOrTheirOwn)
{
    GradientForm form;
    auto* clear = new Box(&form);
    clear->SetBounds(10, 10, 200, 100);
    auto* framed = new Box(&form);  // transparent with a frame: the rings show the parent
    framed->SetBounds(10, 120, 60, 40);
    framed->Bevel().SetStyleOuter(bvRaised);
    framed->Bevel().SetBorderWidth(2);
    auto* opaque = new Box(&form);
    opaque->InitOpaque();
    opaque->SetColor(clLime);
    opaque->SetBounds(220, 10, 50, 50);
    Show(form);
    // The form as shown, with its children, is compared with the form's painting alone. Where the
    // two agree, a child drew nothing of its own.
    const QImage shown = form.grab().toImage();
    const QImage own = form.OwnPainting();
    // The clear Box covers this whole rectangle and has no bevel, so none of its pixels may differ
    // from the gradient.
    EXPECT_TRUE(SamePixels(shown, own, QRect(10, 10, 200, 100))) << "the parent's gradient behind the control";
    // Starts one pixel in from the framed box at (10, 120) and spans 60 - 2 by 40 - 2. This leaves
    // out only the raised outer ring; the rings of the 2-pixel border width inside it must still
    // show the gradient.
    EXPECT_TRUE(SamePixels(shown, own, QRect(11, 121, 58, 38))) << "inside the bevel, the rings included";
    // The raised outer bevel puts its highlight on the top-left corner pixel.
    EXPECT_EQ(GfxColorFromQRgb(shown.pixel(10, 120)), GfxColorToRGB(clBtnHighlight));
    // The bottom-right corner is (10 + 60 - 1, 120 + 40 - 1) = (69, 159), where the raised bevel
    // puts its shadow.
    EXPECT_EQ(GfxColorFromQRgb(shown.pixel(69, 159)), GfxColorToRGB(clBtnShadow));
    // BoundsOf gives an exclusive right and bottom: 220 + 50 = 270 and 10 + 50 = 60. The lime
    // therefore fills exactly the opaque box's bounds.
    EXPECT_EQ(painttest::BoundsOf(shown, clLime), (TRect{220, 10, 270, 60}));
}

TEST(Transparency, WindowedControlsShowTheParentsPixelsOrTheirColour)
{
    GradientForm form;
    auto* clear = new TGfxCustomControl(&form);
    clear->SetBounds(10, 10, 120, 80);
    clear->SetTransparent(true);
    auto* inner = new TGfxCustomControl(clear);  // transparent on transparent
    inner->SetBounds(10, 10, 50, 30);
    inner->SetTransparent(true);
    auto* plain = new TGfxCustomControl(&form);
    plain->SetBounds(150, 10, 100, 40);
    plain->SetColor(clLime);
    Show(form);
    const QImage shown = form.grab().toImage();
    // The whole area of the clear control, its transparent child included, must match the form's
    // own gradient. Transparency has to reach through both windowed levels.
    EXPECT_TRUE(SamePixels(shown, form.OwnPainting(), QRect(10, 10, 120, 80)));
    // A windowed control that is not transparent fills its bounds with its colour: 150 + 100 = 250
    // and 10 + 40 = 50.
    EXPECT_EQ(painttest::BoundsOf(shown, clLime), (TRect{150, 10, 250, 50}));
}

// ------------------------------------------------------ repaint rules

// A transparent control whose paint changes one of its sub-objects, as a
// rotated caption does when it places its text: each paint asks for
// another. Painted inside a transparent windowed control on a gradient.
class Restless : public TGfxGraphicControl {
public:
    using TGfxGraphicControl::TGfxGraphicControl;
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        // Flips the inner width between 1 and 2 on every paint. Each paint therefore changes the
        // bevel, which asks for yet another repaint; the test checks that this stays bounded.
        Bevel().SetWidthInner(Bevel().WidthInner() == 1 ? 2 : 1);
        TGfxGraphicControl::Paint();
    }
};

// Paints come in passes: a change posts the window a request for an update,
// a pass of the event loop delivers what was posted before it and paints
// what was asked for, and whatever a paint asks for (an update, or one for
// later while the widget is being painted) is posted for a later pass.
// Painting has settled after a pass in which nothing reached the form and
// no timer of the form's is left to come.
class FormEvents : public QObject {
public:
    // The filter is installed on the whole application, so it sees events for every object.
    // eventFilter keeps only those for the form and its descendants.
    explicit FormEvents(QWidget& form) : form_(form) { QCoreApplication::instance()->installEventFilter(this); }
    // Removes the filter so that it does not outlive the form it holds a reference to.
    ~FormEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    // The number of events delivered so far to the form or any widget inside it.
    int count = 0;

    bool TimerPending() const
    {
        // A timer registered on the form, on any of its children or on its window means more
        // painting may still arrive without a posted event.
        const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        QList<QObject*> objects = form_.findChildren<QObject*>();
        // The window handle can be null, which the loop below skips.
        objects << &form_ << form_.windowHandle();
        for (QObject* o : objects)
            if (o && !dispatcher->registeredTimers(o).isEmpty())
                return true;
        return false;
    }
    // The pass after which painting settled, or -1 when it still goes on
    // after `passes`.
    int Settle(int passes = 12)
    {
        for (int pass = 0; pass < passes; ++pass) {
            const int before = count;
            // When a timer is pending the pass blocks until some event arrives, so it cannot spin
            // empty. Otherwise it handles what is queued and returns.
            QCoreApplication::processEvents(TimerPending() ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
            // A quiet pass with no timer ends the wait. For example, if the first pass delivers
            // nothing and no timer remains, Settle returns 0.
            if (count == before && !TimerPending())
                return pass;
        }
        // Every pass within the limit either delivered something or left a timer behind.
        return -1;
    }

protected:
    bool eventFilter(QObject* o, QEvent*) override
    {
        // Counts only widget events for the form or widgets inside it. Returning false lets every
        // event through unchanged.
        if (o->isWidgetType() && (o == &form_ || form_.isAncestorOf(static_cast<QWidget*>(o))))
            ++count;
        return false;
    }

private:
    QWidget& form_;
};

class CountingCustom : public TGfxCustomControl {
public:
    using TGfxCustomControl::TGfxCustomControl;
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        TGfxCustomControl::Paint();
    }
};

TEST(RepaintRules, TransparentOverTransparentRepaintsInBoundedPasses)
{
    GradientForm form;
    auto* middle = new CountingCustom(&form);
    middle->SetBounds(10, 10, 150, 100);
    middle->SetTransparent(true);
    auto* top = new Restless(middle);
    top->SetBounds(10, 10, 60, 40);
    top->Bevel().SetStyleInner(bvRaised);
    Show(form);
    // Created after Show, so that the first Settle can drain what showing queued before anything
    // is measured.
    FormEvents events(form);
    ASSERT_GE(events.Settle(), 0) << "the form never settled after it was shown";

    // Counts start from zero only after the form is quiet, so they measure just the move and the
    // request below.
    form.paints = middle->paints = top->paints = 0;
    middle->SetBounds(12, 10, 160, 100);  // moved and resized: repaints and tells the children
    top->RepaintRequest();
    // A Restless control keeps asking for paints, so this fails with -1 if each paint's request
    // kept feeding the next pass.
    const int settledAfter = events.Settle();
    EXPECT_GE(settledAfter, 0) << "still repainting after 12 passes: " << top->paints << " paints";
    EXPECT_GE(top->paints, 1);
    // At least one paint must happen, but the requests its own paints make must not keep it
    // painting. Four paints is the bound the test allows.
    EXPECT_LE(top->paints, 4);
    EXPECT_LE(middle->paints, 4);
    EXPECT_LE(form.paints, 4);
    // Nor does a timer of no widget's bring more: nothing orders it, so it is
    // given a while.
    const int painted = form.paints + middle->paints + top->paints;
    // A timer belonging to no widget escapes TimerPending, so the test simply waits 50 ms of event
    // processing and then expects no new paints.
    QTest::qWait(50);
    EXPECT_EQ(form.paints + middle->paints + top->paints, painted);
}

TEST(RepaintRules, OpaquePaintsAtOnceTransparentInvalidatesUpdatingNeither)
{
    GradientForm form;
    auto* box = new Box(&form);
    box->SetBounds(10, 10, 40, 40);
    Show(form);
    // Delivers the paints that showing queued, so the count below starts from a quiet control.
    QCoreApplication::processEvents();
    box->paints = 0;
    box->RepaintRequest();
    // The box is transparent here, so the request only invalidates it and no paint happens
    // synchronously.
    EXPECT_EQ(box->paints, 0) << "transparent: invalidated, painted later with the parent";
    QCoreApplication::processEvents();
    // One pass of the event loop delivers exactly one paint.
    EXPECT_EQ(box->paints, 1);

    box->SetTransparent(false);  // the transparency message repaints an opaque control at once
    // Opaque now, so the change is painted synchronously: one more than before.
    EXPECT_EQ(box->paints, 2);
    box->Bevel().SetStyleOuter(bvLowered);  // the bevel's change is a repaint request
    // Again synchronous: three paints, and no event processing happened in between.
    EXPECT_EQ(box->paints, 3);

    // A hidden control hears the message and paints nothing.
    box->SetVisible(false);
    // Reset after hiding, so that only the transparency change is measured.
    box->repaintRequests = 0;
    box->SetTransparent(true);
    EXPECT_EQ(box->repaintRequests, 0);
}

// ---------------------------------------------- the parent's background

class OwnBackground : public TGfxCustomControl {
public:
    using TGfxCustomControl::TGfxCustomControl;
    bool own = false;
    // The test sets this flag to decide whether the panel claims to paint its own background.
    bool HasOwnBackground() const override { return own; }
};

TEST(ParentBackground, ATransparentChildRepaintsOnlyWhenTheParentPaintsItsOwn)
{
    // Each iteration builds a fresh form, so the counts from one case cannot leak into the other.
    for (bool own : {false, true}) {
        QWidget form;
        auto* panel = new OwnBackground(&form);
        panel->own = own;
        auto* label = new Box(panel);
        auto* opaque = new Box(panel);
        opaque->InitOpaque();
        auto* hidden = new Box(panel);
        hidden->SetVisible(false);
        Show(form);
        // Showing may already have asked for repaints, so the counts are cleared before the notice
        // is sent.
        label->repaintRequests = opaque->repaintRequests = hidden->repaintRequests = 0;
        // What a panel does when its background changes.
        panel->NotifyControls(GFX_PARENTBKGNDCHANGED);
        // Only a visible, transparent child repaints, and only when the panel paints its own
        // background: 1 when own is true, 0 when it is false.
        EXPECT_EQ(label->repaintRequests, own ? 1 : 0) << own;
        // An opaque child paints over its area itself, so a change behind it never needs a
        // repaint.
        EXPECT_EQ(opaque->repaintRequests, 0) << own;
        // A hidden child is left out in both cases.
        EXPECT_EQ(hidden->repaintRequests, 0) << own;
    }
}

TEST(ParentBackground, ATransparentWindowedControlPassesTheChangeOn)
{
    // Counts how many GFX_PARENTBKGNDCHANGED messages reach it, then lets the base handle each
    // message as usual.
    class Seen : public TGfxControl {
    public:
        using TGfxControl::TGfxControl;
        int heard = 0;

    protected:
        void WndProc(TMessage& m) override
        {
            // The comparison adds 1 for each matching message and 0 for any other.
            heard += m.Msg == GFX_PARENTBKGNDCHANGED;
            TGfxControl::WndProc(m);
        }
    };
    QWidget form;
    auto* outer = new TGfxCustomControl(&form);
    outer->SetTransparent(true);
    auto* inner = new TGfxCustomControl(outer);
    inner->SetTransparent(true);
    // Sits under two transparent windowed levels, so the notice must be passed on twice to reach
    // it.
    auto* leaf = new Seen(inner);
    auto* opaqueInner = new TGfxCustomControl(outer);
    // Sits under a windowed control that is not transparent, which stops the notice from going
    // further.
    auto* shielded = new Seen(opaqueInner);
    Show(form);
    outer->SetBounds(0, 0, 180, 90);  // resized: the children hear of it
    // Exactly one notice gets through both transparent levels, not one per level.
    EXPECT_EQ(leaf->heard, 1);
    EXPECT_EQ(shielded->heard, 0) << "an opaque control only repaints itself";
}

// --------------------------------------------------------- flat border

TEST(FlatBorder, ShownFlatUnlessFocusedAndKeptWhenTheMouseLeavesFocused)
{
    QWidget form;
    auto* control = new TGfxCustomControl(&form);
    control->SetBounds(10, 10, 40, 20);
    control->SetColor(clLime);
    Show(form);
    // The form must be the active window for SetFocus to take effect later in the test.
    QApplication::setActiveWindow(&form);
    // Grabs the control again on every call, so each pixel read reflects the border look the
    // control has at that moment.
    const auto at = [&](int x, int y) { return GfxColorFromQRgb(control->grab().toImage().pixel(x, y)); };
    EXPECT_EQ(control->BorderLook(), TGfxCustomControl::blNone);
    // With no border the control's colour reaches its very corner.
    EXPECT_EQ(at(0, 0), clLime);

    control->SetFlat(true);
    EXPECT_EQ(control->BorderLook(), TGfxCustomControl::blFlat);
    // The flat look paints two rings of the face colour, at depth 0 and depth 1.
    EXPECT_EQ(at(0, 0), GfxColorToRGB(clBtnFace));
    EXPECT_EQ(at(1, 1), GfxColorToRGB(clBtnFace));
    // The control's own colour starts just inside the two flat rings.
    EXPECT_EQ(at(2, 2), clLime);

    control->SetTabStop(true);
    control->SetFocus();
    // Focus switches the flat control to the active, sunken look.
    EXPECT_EQ(control->BorderLook(), TGfxCustomControl::blActive);
    EXPECT_EQ(at(0, 0), GfxColorToRGB(clBtnShadow));     // sunken outer, top-left
    EXPECT_EQ(at(1, 1), GfxColorToRGB(clWindowFrame));   // the dark frame inside it
    // The bottom-right corner of a 40 by 20 control is (39, 19): the highlight of the sunken outer
    // ring.
    EXPECT_EQ(at(39, 19), GfxColorToRGB(clBtnHighlight));
    EXPECT_EQ(at(38, 18), GfxColorToRGB(clBtnFace));
    MouseEnter(control);
    MouseLeave(control);
    // Entering and leaving with the mouse must not flatten a control that still has the focus.
    EXPECT_EQ(control->BorderLook(), TGfxCustomControl::blActive) << "focused: kept";

    control->SetCtl3D(false);
    control->Invalidate();
    // With the 3-D look off, the active border is a single ring of the window-frame colour.
    EXPECT_EQ(at(0, 0), GfxColorToRGB(clWindowFrame)) << "without 3-D look, one frame";
    // Because the frame is one ring, the control's colour already starts at depth 1.
    EXPECT_EQ(at(1, 1), clLime);
}

// The border's pixels: the sunken 3-D look, or the face twice.
void ExpectBorder(QWidget* control, TGfxCustomControl::TBorderLook look, const char* where)
{
    const QImage shown = control->grab().toImage();
    // The grab's size is the control's size, so w - 1 and h - 1 are its last column and row.
    const int w = shown.width(), h = shown.height();
    const auto at = [&](int x, int y) { return GfxColorFromQRgb(shown.pixel(x, y)); };
    // The sunken look is recognised by both rings at the top-left and both rings at the
    // bottom-right.
    if (look == TGfxCustomControl::blActive) {
        EXPECT_EQ(at(0, 0), GfxColorToRGB(clBtnShadow)) << where;
        EXPECT_EQ(at(1, 1), GfxColorToRGB(clWindowFrame)) << where;
        EXPECT_EQ(at(w - 1, h - 1), GfxColorToRGB(clBtnHighlight)) << where;
        EXPECT_EQ(at(w - 2, h - 2), GfxColorToRGB(clBtnFace)) << where;
    } else {
        // Any look other than active is checked as the face colour at depths 0 and 1 at both
        // corners.
        for (int d : {0, 1}) {
            EXPECT_EQ(at(d, d), GfxColorToRGB(clBtnFace)) << where << " " << d;
            EXPECT_EQ(at(w - 1 - d, h - 1 - d), GfxColorToRGB(clBtnFace)) << where << " " << d;
        }
    }
}

// Losing the focus with the mouse over the control keeps the active look;
// the mouse leaving then flattens it.
TEST(FlatBorder, TheFocusLostUnderTheMouseKeepsTheActiveLookUntilTheMouseLeaves)
{
    QWidget form;
    auto* control = new TGfxCustomControl(&form);
    auto* other = new TGfxCustomControl(&form);
    control->SetBounds(10, 10, 40, 20);
    control->SetColor(clLime);
    control->SetTabStop(true);
    other->SetBounds(10, 50, 40, 20);
    other->SetTabStop(true);
    control->SetFlat(true);
    Show(form);
    QApplication::setActiveWindow(&form);
    // Waiting until the window is actually active makes the focus moves below reliable.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, zephtest::HangMs));
    control->SetFocus();
    MouseEnter(control);
    ExpectBorder(control, TGfxCustomControl::blActive, "focused under the mouse");
    other->SetFocus();
    // Focus really did move away, so the border that remains comes from the mouse still being over
    // the control.
    ASSERT_FALSE(control->Focused());
    EXPECT_EQ(control->BorderLook(), TGfxCustomControl::blActive);
    ExpectBorder(control, TGfxCustomControl::blActive, "the focus gone, the mouse still over it");
    MouseLeave(control);
    // With neither focus nor the mouse on it, the control returns to flat.
    EXPECT_EQ(control->BorderLook(), TGfxCustomControl::blFlat);
    ExpectBorder(control, TGfxCustomControl::blFlat, "the mouse gone");
}

// Every windowed library control paints the border it keeps at the end of
// its paint, whatever its own Paint draws (a frame, a caption, a glyph).
TEST(FlatBorder, EveryKindOfControlPaintsItLast)
{
    const struct {
        const char* kind;
        // Builds one kind of control on the given parent and returns it already configured for
        // that kind.
        std::function<TGfxCustomControl*(QWidget*)> make;
    } kinds[] = {
        {"button control", [](QWidget* p) { return new TGfxButtonControl(p); }},
        {"radio button",
         [](QWidget* p) {
             auto* r = new TGfxRadioButton(p);
             r->SetCaption(QStringLiteral("Hi-Z"));
             r->SetFocusStyle(fcNone);
             return r;
         }},
        {"bevel panel",
         [](QWidget* p) {
             auto* b = new TGfxCustomBevelPanel(p);
             b->Bevel().SetStyleOuter(bvRaised);
             b->Bevel().SetStyleInner(bvLowered);
             return b;
         }},
        {"parent panel",
         [](QWidget* p) {
             auto* b = new TGfxCustomParentPanel(p);
             b->Bevel().SetStyleOuter(bvRaised);
             return b;
         }},
        {"group box",
         [](QWidget* p) {
             auto* g = new TGfxCustomGroupBox(p);
             g->SetCaption(QStringLiteral("Load"));
             return g;
         }},
    };
    // A fresh form for each kind keeps focus and hover state from carrying over between kinds.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        QWidget form;
        TGfxCustomControl* control = k.make(&form);
        auto* other = new TGfxCustomControl(&form);
        // Placed well below the control at y 150, so that taking focus never puts this control
        // under the control's own border.
        other->SetBounds(0, 150, 40, 20);
        other->SetTabStop(true);
        control->SetBounds(10, 10, 90, 40);
        control->SetColor(clLime);
        control->SetTabStop(true);
        control->SetFlat(true);
        Show(form);
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, zephtest::HangMs));
        // The control starts without focus, so the first check sees the plain flat border.
        other->SetFocus();
        ExpectBorder(control, TGfxCustomControl::blFlat, "flat");
        control->SetFocus();
        ASSERT_TRUE(control->Focused());
        ExpectBorder(control, TGfxCustomControl::blActive, "focused");
        MouseEnter(control);
        other->SetFocus();
        ExpectBorder(control, TGfxCustomControl::blActive, "the focus lost under the mouse");
        MouseLeave(control);
        ExpectBorder(control, TGfxCustomControl::blFlat, "the mouse gone");
        // Hot and not focused: the flat border the control keeps.
        MouseEnter(control);
        // Hovering alone, without focus, leaves the flat border in place.
        ExpectBorder(control, TGfxCustomControl::blFlat, "hot");
        MouseLeave(control);
        // Flat off: the 3-D border.
        control->SetFlat(false);
        // With Flat off, the sunken 3-D border is shown even though the control is unfocused and
        // the mouse is not over it.
        ExpectBorder(control, TGfxCustomControl::blActive, "Flat off");
    }
}

// ---------------------------------------------------- image-list link

TEST(ImageListLink, IndexesListsAndTheFreedList)
{
    // The same steps run once on the windowless base and once on the windowed base.
    for (bool windowed : {false, true}) {
        QWidget form;
        int changes = 0;
        TGfxBaseControl* graphic = nullptr;
        TGfxCustomControl* custom = nullptr;
        if (windowed) {
            // A local class per branch. Each counts its ImageListChanged calls into the loop's
            // changes variable through a pointer, then calls the base.
            class Counting : public TGfxCustomControl {
            public:
                using TGfxCustomControl::TGfxCustomControl;
                int* n = nullptr;
                void ImageListChanged(TObject* s) override
                {
                    ++*n;
                    TGfxCustomControl::ImageListChanged(s);
                }
            };
            auto* c = new Counting(&form);
            c->n = &changes;
            custom = c;
        } else {
            class Counting : public TGfxBaseControl {
            public:
                using TGfxBaseControl::TGfxBaseControl;
                int* n = nullptr;
                void ImageListChanged(TObject* s) override
                {
                    ++*n;
                    TGfxBaseControl::ImageListChanged(s);
                }
            };
            auto* c = new Counting(&form);
            c->n = &changes;
            graphic = c;
        }
        // These lambdas forward to whichever of the two controls this iteration built, so the
        // checks below are written only once.
        const auto setIndex = [&](int i, int v) { windowed ? custom->SetIndex(i, v) : graphic->SetIndex(i, v); };
        const auto imageIndex = [&] { return windowed ? custom->ImageIndex() : graphic->ImageIndex(); };
        const auto list = [&] { return windowed ? custom->ImageList() : graphic->ImageList(); };
        const auto missing = [&] { return windowed ? custom->ListBitmapMissing() : graphic->ListBitmapMissing(); };

        setIndex(0, 3);
        // Setting an index while no list is linked reports no change.
        EXPECT_EQ(changes, 0) << "no list: nothing to repaint";
        setIndex(0, -1);
        // Index 0 was 3; writing -1 to it leaves 3 in place.
        EXPECT_EQ(imageIndex(), 3) << "a negative index keeps the old one";
        // With no list linked, the bitmap is always counted as missing.
        EXPECT_TRUE(missing());

        auto images = std::make_unique<TGfxImageList>();
        windowed ? custom->SetImageList(images.get()) : graphic->SetImageList(images.get());
        // Linking a list is itself one change.
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(missing()) << "the list has no item 0";
        images->AddItem();
        // The linked list reports its own changes to the control through the link.
        EXPECT_EQ(changes, 2) << "the list's change reaches the control";
        setIndex(1, 0);
        // Writing 0 to slot 1 does not call ImageListChanged, so the count stays at 2.
        EXPECT_EQ(changes, 2) << "unchanged";
        images.reset();
        // Freeing the list clears the control's pointer at once.
        EXPECT_EQ(list(), nullptr) << "the freed list is dropped";
        QCoreApplication::processEvents();
        // The repaint for the lost list arrives only after events are processed, which makes the
        // third change.
        EXPECT_EQ(changes, 3) << "and the control repaints once it is gone";
    }
}

TEST(ImageListLink, AGlobalListIsStoredByItsTag)
{
    // Provides the library's GfxContainer, whose lists the tags name, for the length of the test.
    TGfxLibraryScope library;
    QWidget form;
    auto* control = new TGfxCustomControl(&form);
    // Reading a tag links the control to one of the container's global lists, and the link
    // remembers that tag rather than a list of its own.
    control->ReadInternal(QStringLiteral("GfxIML30"));
    EXPECT_EQ(control->ImageList(), GfxContainer->ImageList());
    EXPECT_TRUE(control->ImageLink().InternalStored());
    EXPECT_FALSE(control->ImageLink().ListStored());
    EXPECT_EQ(control->ImageLink().WriteInternal(), QStringLiteral("GfxIML30"));
    control->ReadInternal(QStringLiteral("GfxBML30"));
    EXPECT_EQ(control->ImageList(), GfxContainer->BitmapList());
    control->ReadInternal(QStringLiteral("GfxWVL30"));
    // This third tag links no list.
    EXPECT_EQ(control->ImageList(), nullptr);

    TGfxImageList own;
    control->SetImageList(&own);
    // Linking a list directly replaces the stored tag.
    EXPECT_TRUE(control->ImageLink().ListStored());
    EXPECT_FALSE(control->ImageLink().InternalStored());
    delete control;  // the list's later changes reach no freed control
    own.AddItem();
    // Deleting the control must have removed its link from the list, so the list's later change
    // reaches nothing.
    EXPECT_TRUE(own.Links().empty());
}

TEST(BitmapEffects, AChangeRepaintsAndTheBackgroundDropsTheBuffer)
{
    GradientForm form;
    auto* box = new Box(&form);
    auto* panel = new TGfxCustomControl(&form);
    panel->SetBounds(100, 0, 100, 50);
    Show(form);
    box->repaintRequests = 0;
    box->BitmapEffects().SetGrayScale(true);
    // Turning on grayscale makes exactly one repaint request.
    EXPECT_EQ(box->repaintRequests, 1);

    // A buffered result is dropped when the parent's background changes.
    for (TGfxBitmapEffectObject* effects : {&box->BitmapEffects(), &panel->BitmapEffects()}) {
        effects->SetBuffered(true);
        TGfxBitmap source, target;
        source.SetPixelFormat(pf24bit);
        source.SetSize(4, 4);
        target.SetPixelFormat(pf24bit);
        target.SetSize(4, 4);
        // Applying the effect to the two 4 by 4 24-bit bitmaps is what fills the buffer, which the
        // assertion then checks is valid.
        effects->Apply(source, {0, 0, 4, 4}, {0, 0, 4, 4}, target);
        ASSERT_TRUE(effects->BufferValid());
    }
    // The parent-background message sent straight to each control is enough to invalidate its
    // buffer.
    box->Perform(GFX_PARENTBKGNDCHANGED);
    panel->Perform(GFX_PARENTBKGNDCHANGED);
    EXPECT_FALSE(box->BitmapEffects().BufferValid());
    EXPECT_FALSE(panel->BitmapEffects().BufferValid());
}

TEST(BitmapEffects, TheAlphaObjectsFreedListIsDroppedUnlessTheControlGoes)
{
    QWidget form;
    auto* box = new Box(&form);
    auto images = std::make_unique<TGfxImageList>();
    images->AddItem();
    TGfxAlphaObject& alpha = box->BitmapEffects().AlphaBlend();
    alpha.SetImageList(images.get());
    box->repaintRequests = 0;
    // Frees the list while the alpha object still refers to it.
    images.reset();
    QCoreApplication::processEvents();
    // After events are processed the alpha object has dropped the list, and that drop counts as
    // one change of the effects.
    EXPECT_EQ(alpha.ImageList(), nullptr);
    EXPECT_EQ(box->repaintRequests, 1) << "the alpha object let go of the list: a change";

    // A control that goes first leaves nothing behind for the list to call.
    auto kept = std::make_unique<TGfxImageList>();
    auto* gone = new TGfxCustomControl(&form);
    gone->BitmapEffects().AlphaBlend().SetImageList(kept.get());
    gone->SetImageList(kept.get());
    // The control is deleted while both its alpha object and the control itself are linked to
    // kept. Freeing kept afterwards must find no link left to call.
    delete gone;
    kept.reset();
    QCoreApplication::processEvents();
}

TEST(ParentBackground, AFormShapeThatPaintsTheFormsBackgroundCounts)
{
    QWidget form;
    auto* label = new Box(&form);
    // Before the form is shown there is no window, so no background repaint is reported.
    EXPECT_FALSE(label->BackgroundRepaint()) << "no window yet";
    auto* shape = new TGfxFormShape(&form);
    // With the region bitmap off, the form shape's fill alone decides the outcome below.
    shape->SetUseRgnBitmap(false);
    Show(form);
    // A form shape that is present but has no fill of its own does not count.
    EXPECT_FALSE(label->BackgroundRepaint()) << "a form shape without a fill of its own";
    shape->FillObject().SetStyle(sfBrush);
    // A brush fill means the shape paints the form's background, so the transparent child must
    // repaint along with it.
    EXPECT_TRUE(label->BackgroundRepaint());
    label->SetTransparent(false);
    // Turning the child opaque makes the answer false again, even with the brush fill still there.
    EXPECT_FALSE(label->BackgroundRepaint()) << "opaque controls paint their own";
}

// ----------------------------------------------------------- themes

struct FakeThemes {
    // Shared by all tests through static storage, so each measurement first resets it.
    static inline int parentBackgrounds = 0;
    // Records the state passed to each DrawThemeBackground call, in call order.
    static inline std::vector<int> borderStates;
    static bool IsThemeActive() { return true; }
    static long DrawThemeParentBackground(QObject*, QPainter*, const TRect*)
    {
        ++parentBackgrounds;
        return 0;
    }
    // The counter's address serves only as a handle that is not null.
    static HTHEME OpenThemeData(QObject*, const wchar_t*) { return &parentBackgrounds; }
    static long DrawThemeBackground(HTHEME, QPainter*, int, int state, const TRect*, const TRect*)
    {
        borderStates.push_back(state);
        return 0;
    }
    static long CloseThemeData(HTHEME) { return 0; }
};

class FakeModule : public GfxThemeModule {
public:
    // Resolves the five names the test provides to the static functions of FakeThemes. Any other
    // name gives nullptr.
    void* Resolve(const char* name) override
    {
        const std::string n = name;
        if (n == "IsThemeActive")
            return reinterpret_cast<void*>(&FakeThemes::IsThemeActive);
        if (n == "DrawThemeParentBackground")
            return reinterpret_cast<void*>(&FakeThemes::DrawThemeParentBackground);
        if (n == "OpenThemeData")
            return reinterpret_cast<void*>(&FakeThemes::OpenThemeData);
        if (n == "DrawThemeBackground")
            return reinterpret_cast<void*>(&FakeThemes::DrawThemeBackground);
        if (n == "CloseThemeData")
            return reinterpret_cast<void*>(&FakeThemes::CloseThemeData);
        return nullptr;
    }
};

class ThemedEdit : public TGfxCustomControl {
public:
    using TGfxCustomControl::TGfxCustomControl;
    // Claims theme support, so that only the presence of the service decides which drawing branch
    // is used.
    bool SupportsThemes() const override { return true; }
};

TEST(Themes, WithoutTheServiceTheClassicLookIsDrawn)
{
    TGfxLibraryScope library;
    // Requires that no theme service was loaded for this scope.
    ASSERT_FALSE(GfxThemesLoaded);
    GradientForm form;
    auto* edit = new ThemedEdit(&form);
    edit->SetTransparent(true);
    edit->SetFlat(true);
    Show(form);
    EXPECT_FALSE(edit->UseThemedDrawing());
    EXPECT_FALSE(edit->ThemedParentBackground());
    // The form's top-left pixel must be the face colour of the classic flat frame.
    EXPECT_EQ(GfxColorFromQRgb(form.grab().toImage().pixel(0, 0)), GfxColorToRGB(clBtnFace)) << "the flat frame";
}

TEST(Themes, TheThemedBranchesWhenTheServiceIsThere)
{
    // While active, every loader call returns a FakeModule. The previous loader is kept so it can
    // be restored at the end.
    GfxThemeModuleLoader old =
        GfxSetThemeModuleLoader([](const QString&) { return std::make_unique<FakeModule>(); });
    {
        // The library loads its theme service through the replaced loader when this scope starts.
        TGfxLibraryScope library;
        ASSERT_TRUE(GfxThemesLoaded);
        GradientForm form;
        auto* edit = new ThemedEdit(&form);
        edit->SetBounds(0, 0, 60, 30);
        edit->SetTransparent(true);
        edit->SetFlat(true);
        Show(form);
        // Cleared after Show, so that only the grab below is counted.
        FakeThemes::parentBackgrounds = 0;
        FakeThemes::borderStates.clear();
        (void)form.grab();
        EXPECT_EQ(FakeThemes::parentBackgrounds, 1) << "the service draws the parent's background";
        EXPECT_EQ(FakeThemes::borderStates, std::vector<int>{1}) << "the themed border, normal";

        // The border's state: the last that applies wins.
        const wchar_t* cls = nullptr;
        int part = 0, state = 0;
        MouseEnter(edit);
        edit->ThemedBorderPart(cls, part, state);
        EXPECT_EQ(std::wstring(cls), L"EDIT");
        EXPECT_EQ(part, 1);
        // With the mouse over the edit the border's state becomes 2.
        EXPECT_EQ(state, 2) << "hot";
        edit->SetEnabled(false);
        edit->ThemedBorderPart(cls, part, state);
        // Disabling the edit gives state 4 even though the mouse is still over it, because the
        // later rule wins.
        EXPECT_EQ(state, 4) << "disabled";

        edit->SetCtlXP(false);  // every themed path falls back to the classic drawing
        FakeThemes::parentBackgrounds = 0;
        FakeThemes::borderStates.clear();
        (void)form.grab();
        // The grab drew without the fake service: no parent background was drawn by it.
        EXPECT_EQ(FakeThemes::parentBackgrounds, 0);
        EXPECT_TRUE(FakeThemes::borderStates.empty());
    }
    // Restored only after the library scope has closed, so that the scope ends with the loader it
    // started with.
    GfxSetThemeModuleLoader(old);
}

}  // namespace
