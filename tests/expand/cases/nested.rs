// Expansions deep in modules, laid out for the columns they have there, and
// a brace macro's branches one a line.
#[cfg(test)]
mod tests {
    #[vireo::test]
    async fn reads_config() -> Result<(), AppErrorXXXX> {
        let add = |a: u8, b: u8| a + b;
        let seen: Vec<(u8, u8)> = Vec::with_capacity(add(1, 2).into());
        vireo::select! {
            v = first() => { println!("{v}"); },
            _ = second() => {}
            else => {}
        }
        Ok(())
    }

    mod deeper {
        #[vireo::test]
        async fn reads_config_deeper() -> Result<(), AppErrorX> {
            Ok(())
        }
    }
}
