/*
 * Tests the property-read interceptors used when stored settings are applied, and the registry of
 * data-set features. Read hooks are kept per class: a later registration replaces the earlier one,
 * and unregistering removes only the matching function. The form interceptor scales stored
 * placement by screen resolution. Feature objects are found through the nearest registered
 * ancestor class, and grid column hooks read stored order and width. SetUp selects the headless
 * display and makes a 320 x 200 form at (40, 30); TearDown destroys it and unregisters all
 * data-set features so registrations made in one test do not reach the next.
 */
#include "libs/grid/tools/PropFilerGx.h"

#include "libs/grid/core/DBGridGx.h"

#include "platform/classlib/core/TypInfo.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/forms/Forms.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

namespace {

// A hook of the read-hook signature that wraps the target in a plain interceptor, without the
// form's placement handling.
std::unique_ptr<TStoragePropertyInterceptor> PlainInterceptor(TPersistent* target)
{
    return std::make_unique<TStoragePropertyInterceptor>(target);
}

class PropFilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)SelectHeadlessDisplay();
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(40, 30, 320, 200);
    }
    void TearDown() override
    {
        m_form.reset();
        UnregisterAllDatasetFeaturesGx();
    }

    std::unique_ptr<TForm> m_form;
};

TEST_F(PropFilerTest, ASecondRegistrationForATargetReplacesTheFirstAndFormsHaveTheirs)
{
    // Forms start with TFormStoragePropertyInterceptor::Create registered.
    EXPECT_EQ(PropertyReadHookFor(TCustomForm::StaticClass()), &TFormStoragePropertyInterceptor::Create);
    RegisterPropertyReadHook(TCustomForm::StaticClass(), PlainInterceptor);
    EXPECT_EQ(PropertyReadHookFor(TCustomForm::StaticClass()), &PlainInterceptor);
    // Unregistering a function that is not the current hook leaves the current one in place.
    UnregisterPropertyReadHook(TCustomForm::StaticClass(), TFormStoragePropertyInterceptor::Create);
    EXPECT_EQ(PropertyReadHookFor(TCustomForm::StaticClass()), &PlainInterceptor);
    UnregisterPropertyReadHook(TCustomForm::StaticClass(), PlainInterceptor);
    EXPECT_EQ(PropertyReadHookFor(TCustomForm::StaticClass()), nullptr);
    // Puts the default hook back so later tests again see forms with their own interceptor.
    RegisterPropertyReadHook(TCustomForm::StaticClass(), TFormStoragePropertyInterceptor::Create);
}

TEST_F(PropFilerTest, StoredPlacementIsScaledToTheScreenAndWinsOverCentring)
{
    m_form->SetPosition(poScreenCenter);
    const auto interceptor = TFormStoragePropertyInterceptor::Create(m_form.get());
    // Before anything is read, the interceptor reports the form's current bounds.
    EXPECT_EQ(GetOrdProp(*interceptor, "Width"), 320);
    EXPECT_EQ(GetOrdProp(*interceptor, "Left"), 40);
    // As stored settings are read: by name, through the published properties.
    SetOrdProp(*interceptor, "PixelsPerInch", 96);
    SetOrdProp(*interceptor, "Left", 80);
    SetOrdProp(*interceptor, "Top", 16);
    SetOrdProp(*interceptor, "Width", 400);
    SetOrdProp(*interceptor, "Height", 300);
    // ReadedAt(120) scales values stored at 96 dpi by 120/96 = 1.25: 400 to 500, 300 to 375, 80 to
    // 100 and 16 to 20. Because a stored place was read, the form switches to poDesigned so
    // centring does not move it.
    static_cast<TFormStoragePropertyInterceptor&>(*interceptor).ReadedAt(120);
    EXPECT_EQ(m_form->Width(), 500);
    EXPECT_EQ(m_form->Height(), 375);
    EXPECT_EQ(m_form->Left(), 100);
    EXPECT_EQ(m_form->Top(), 20);
    EXPECT_EQ(m_form->Position(), poDesigned);
}

TEST_F(PropFilerTest, SizeAloneKeepsCentringAndAStoredResolutionOfZeroIsNotScaled)
{
    m_form->SetPosition(poScreenCenter);
    TFormStoragePropertyInterceptor interceptor(m_form.get());
    // A stored resolution of 0 means no scaling, so 250 is taken as is; only a size was stored, so
    // the form stays centred.
    interceptor.SetPixelsPerInch(0);
    interceptor.SetWidth(250);
    interceptor.ReadedAt(120);
    EXPECT_EQ(m_form->Width(), 250);
    EXPECT_EQ(m_form->Position(), poScreenCenter);
}

// A concrete TDatasetFeaturesGx for whichever data-set class is passed to its constructor.
class TQueryFeatures : public TDatasetFeaturesGx {
public:
    using TDatasetFeaturesGx::TDatasetFeaturesGx;
};

TEST_F(PropFilerTest, FeaturesComeFromTheNearestRegisteredAncestor)
{
    TADOQuery query(nullptr);
    // Nothing is registered yet, so the query has no features.
    EXPECT_EQ(FeaturesForDataSet(&query), nullptr);
    auto base = std::make_unique<TQueryFeatures>(TDataSet::StaticClass());
    TDatasetFeaturesGx* const forBase = base.get();
    RegisterDatasetFeaturesGx(std::move(base));
    // The TDataSet registration serves its descendant TADOQuery.
    EXPECT_EQ(FeaturesForDataSet(&query), forBase);
    auto exact = std::make_unique<TQueryFeatures>(TADOQuery::StaticClass());
    TDatasetFeaturesGx* const forQuery = exact.get();
    RegisterDatasetFeaturesGx(std::move(exact));
    // An exact-class registration wins over the ancestor's.
    EXPECT_EQ(FeaturesForDataSet(&query), forQuery);
    // A form is not a data set, so no data-set features match it.
    EXPECT_EQ(FeaturesForDataSet(m_form.get()), nullptr);
    // A second registration for a class that already has one throws.
    EXPECT_THROW(RegisterDatasetFeaturesGx(std::make_unique<TQueryFeatures>(TADOQuery::StaticClass())), Exception);
}

// Stored column widths and orders are read through the interceptors registered for the grid's
// columns: the order by field names in any letter case, a width as the share of a fitting grid.
TEST_F(PropFilerTest, GridColumnsReadTheirStoredWidthAndOrderThroughTheirInterceptors)
{
    TDBGridGx grid(nullptr);
    for (const char* name : {"NAME", "NUM", "SEL"}) {
        TColumnGx* column = grid.Columns().Add();
        column->SetFieldName(name);
        column->SetWidth(50);
    }
    const TStoragePropertyInterceptorClass columnsHook = PropertyReadHookFor(TDBGridColumnsGx::StaticClass());
    ASSERT_NE(columnsHook, nullptr);
    // The collection's interceptor exposes ColumnsIndex as the columns' field names, quoted and
    // comma-separated, in display order.
    const auto order = columnsHook(&grid.Columns());
    EXPECT_EQ(GetStrProp(*order, "ColumnsIndex"), "\"NAME\",\"NUM\",\"SEL\"");
    // Names match in any letter case and unknown ones such as GONE are skipped. Columns left
    // unnamed (NUM) follow the named ones in their old order, and the result uses each field's own
    // spelling.
    SetStrProp(*order, "ColumnsIndex", "\"sel\",\"GONE\",\"Name\"");
    EXPECT_EQ(GetStrProp(*order, "ColumnsIndex"), "\"SEL\",\"NAME\",\"NUM\"");

    const TStoragePropertyInterceptorClass columnHook = PropertyReadHookFor(TColumnGx::StaticClass());
    ASSERT_NE(columnHook, nullptr);
    // After the reorder, NUM sits at index 2.
    TColumnGx* num = grid.Columns().ColumnAt(2);
    const auto width = columnHook(num);
    // In a grid that does not fit its columns, a stored width is applied directly.
    SetOrdProp(*width, "Width", 80);
    EXPECT_EQ(num->Width(), 80);
    grid.SetAutoFitColWidths(true);
    // Once the grid fits its columns, a stored width goes to FitBaseWidth and the shown width
    // stays 80.
    SetOrdProp(*width, "Width", 30);
    EXPECT_EQ(num->FitBaseWidth(), 30) << "a fitting grid takes it as the column's share";
    EXPECT_EQ(num->Width(), 80);
}

} // namespace
