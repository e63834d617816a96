//! `#[wraps_body::wrap(SINK)]` wraps a function's body, sync or async, as
//! `{ let _guard = GUARD; BODY }`. The guard calls `SINK(&str)` with
//! "enter fn NAME" when made and "leave fn NAME" when dropped, or "enter
//! async fn NAME" and "leave async fn NAME" when the function it wrapped was
//! async, so a test sees in which of its forms the wrapper found it.

use proc_macro::{Delimiter, Group, TokenStream, TokenTree};

#[proc_macro_attribute]
pub fn wrap(sink: TokenStream, item: TokenStream) -> TokenStream {
    let mut trees: Vec<TokenTree> = item.into_iter().collect();
    let Some(TokenTree::Group(body)) = trees.pop() else {
        return "::core::compile_error!(\"wraps_body::wrap expects a function with a body\");"
            .parse()
            .unwrap();
    };
    let label = label(&trees);
    let guard: TokenStream = format!(
        "let _guard = {{
            struct Guard(fn(&str));
            impl ::core::ops::Drop for Guard {{
                fn drop(&mut self) {{ (self.0)(\"leave {label}\") }}
            }}
            let sink: fn(&str) = {sink};
            sink(\"enter {label}\");
            Guard(sink)
        }};"
    )
    .parse()
    .unwrap();
    let span = body.span();
    let mut wrapped = guard;
    wrapped.extend([TokenTree::Group(body)]);
    let mut group = Group::new(Delimiter::Brace, wrapped);
    group.set_span(span);
    trees.push(TokenTree::Group(group));
    trees.into_iter().collect()
}

/// "async fn NAME" or "fn NAME", from the signature's tokens.
fn label(signature: &[TokenTree]) -> String {
    let words: Vec<String> = signature
        .iter()
        .filter_map(|t| match t {
            TokenTree::Ident(i) => Some(i.to_string()),
            _ => None,
        })
        .collect();
    let name = words
        .iter()
        .position(|w| w == "fn")
        .and_then(|at| words.get(at + 1))
        .map_or("?", String::as_str);
    let asyncness = if words.iter().any(|w| w == "async") {
        "async "
    } else {
        ""
    };
    format!("{asyncness}fn {name}")
}
