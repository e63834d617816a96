use proc_macro::{TokenStream, TokenTree};

#[proc_macro_attribute]
pub fn identity(_args: TokenStream, item: TokenStream) -> TokenStream {
    item
}

/// Reads what any rewrite of an attributed function must look at, and
/// nothing more, then gives the item back unchanged: the arguments' top
/// level, and the item's top level with the contents of each of its groups
/// (the attributes, the parameters, the body), every tree handed into the
/// macro. Beside `identity`, what reading alone costs in a host.
#[proc_macro_attribute]
pub fn reading(args: TokenStream, item: TokenStream) -> TokenStream {
    let mut seen = args.into_iter().count();
    for tree in item.clone() {
        if let TokenTree::Group(group) = tree {
            seen += group.stream().into_iter().count();
        }
    }
    std::hint::black_box(seen);
    item
}
