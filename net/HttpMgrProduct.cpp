// Request builders: products and zones.
#include "net/HttpMgr.h"

namespace qob {

// Builds the requests for product details, lists, billing and statistics. Some go out without a
// token; others hand one to the sender. A return of 1 means a required value was empty and nothing
// was sent, while 0 means the request was handed over.
int HttpMgr::postProductDetail(const QString& productId)
{
    if (productId.isEmpty())
        return 1;
    post(address("%1/orvessa/product/detail?productId=%2", {productId}), MsgProductDetail);
    return 0;
}

// Takes no input, so it has nothing to refuse and can't return 1.
int HttpMgr::postProductList()
{
    post(address("%1/orvessa/product/list"), MsgProductList);
    return 0;
}

// An empty token is not refused.
int HttpMgr::postProductProducts(const QString& token)
{
    // The token travels in the query only.
    post(address("%1/orvessa/product/products?token=%2", {token}), MsgProductProducts);
    return 0;
}

int HttpMgr::getProductDiscountBill(const QString& token, const QString& productType)
{
    if (token.isEmpty() || productType.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/product/discount-bill?productType=%2", {productType}), token,
                 MsgProductDiscountBill);
    return 0;
}

int HttpMgr::getProductLastProduct(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/product/last_product"), token, MsgProductLastProduct);
    return 0;
}

// productId comes before the token here, unlike in the other methods that take both. Both are
// strings, so swapped arguments compile. Only the token is checked.
int HttpMgr::getProductDeployDetail(const QString& productId, const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/product/product_deploy_detail?productId=%2", {productId}), token,
                 MsgProductDeployDetail);
    return 0;
}

// The two public variants differ only in the category they pass on.
int HttpMgr::getProductUpdateBillModelNormal(const QString& token, const QString& productId,
                                             const QString& type)
{
    return getProductUpdateBillModel(token, productId, type, MsgProductUpdateBillModelNormal);
}

int HttpMgr::getProductUpdateBillModelPackage(const QString& token, const QString& productId,
                                              const QString& type)
{
    return getProductUpdateBillModel(token, productId, type, MsgProductUpdateBillModelPackage);
}

// Shared by both variants. The token is written into the query and also handed to the sender, but
// only productId and type are checked.
int HttpMgr::getProductUpdateBillModel(const QString& token, const QString& productId, const QString& type,
                                       MessageCatetory category)
{
    if (productId.isEmpty() || type.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/product/update_bill_model?token=%2&productId=%3&type=%4",
                         {token, productId, type}),
                 token, category);
    return 0;
}

// games is passed on as one value and may be empty.
int HttpMgr::postProductDataStatistics(const QString& games)
{
    post(address("%1/orvessa/product/data_statistics?games=%2", {games}), MsgProductDataStatistics);
    return 0;
}

} // namespace qob
