//! `#[generates_cases::cases(A, B, ...)]` on `fn NAME(x: T)` keeps the
//! function, without its attributes, and adds a module `NAME` with one
//! function per argument, `case_1`, `case_2`, ..., each calling `NAME` with
//! its argument and carrying the function's other attributes. A plain
//! function's cases get a `#[test]` each, whatever attributes they already
//! have; an async function's get none, since the compiler's test marker
//! refuses async functions: the runtime's test attribute, written below,
//! marks them.

use proc_macro::{Delimiter, TokenStream, TokenTree};

#[proc_macro_attribute]
pub fn cases(args: TokenStream, item: TokenStream) -> TokenStream {
    let trees: Vec<TokenTree> = item.into_iter().collect();
    let attrs_end = outer_attributes_end(&trees);
    let attrs: TokenStream = trees[..attrs_end].iter().cloned().collect();
    let function: TokenStream = trees[attrs_end..].iter().cloned().collect();
    let words: Vec<String> = trees[attrs_end..]
        .iter()
        .filter_map(|t| match t {
            TokenTree::Ident(i) => Some(i.to_string()),
            _ => None,
        })
        .collect();
    let is_async = words
        .iter()
        .take_while(|w| *w != "fn")
        .any(|w| w == "async");
    let name = words
        .iter()
        .skip_while(|w| *w != "fn")
        .nth(1)
        .cloned()
        .unwrap_or_default();
    let output = return_type(&trees[attrs_end..]);
    let (qualifier, call_end) = if is_async {
        ("async ", ".await")
    } else {
        ("", "")
    };
    let marker = if is_async { "" } else { "#[test]" };
    let mut module = String::new();
    for (n, arg) in arguments(args).iter().enumerate() {
        module += &format!(
            "{marker} {attrs} {qualifier}fn case_{number}() {output} {{ super::{name}({arg}){call_end} }}\n",
            number = n + 1,
        );
    }
    format!("#[allow(dead_code)] {function}\nmod {name} {{ #[allow(unused_imports)] use super::*;\n{module}}}")
        .parse()
        .unwrap()
}

/// The index after the leading `#[...]` pairs.
fn outer_attributes_end(trees: &[TokenTree]) -> usize {
    let mut at = 0;
    while let [TokenTree::Punct(hash), TokenTree::Group(group), ..] = &trees[at..] {
        if hash.as_char() != '#' || group.delimiter() != Delimiter::Bracket {
            break;
        }
        at += 2;
    }
    at
}

/// `-> T` as written between the parameters and the body, or nothing.
fn return_type(signature: &[TokenTree]) -> String {
    let params = signature
        .iter()
        .position(|t| matches!(t, TokenTree::Group(g) if g.delimiter() == Delimiter::Parenthesis));
    let Some(params) = params else {
        return String::new();
    };
    let end = signature.len().saturating_sub(1);
    signature[params + 1..end]
        .iter()
        .map(|t| t.to_string())
        .collect::<Vec<_>>()
        .join(" ")
}

/// The arguments split at their top-level commas.
fn arguments(args: TokenStream) -> Vec<String> {
    let mut list = vec![String::new()];
    for tree in args {
        match tree {
            TokenTree::Punct(p) if p.as_char() == ',' => list.push(String::new()),
            other => {
                let last = list.last_mut().unwrap();
                *last += &other.to_string();
                *last += " ";
            }
        }
    }
    list.retain(|a| !a.trim().is_empty());
    list
}
